/*
 * Switches the scratch screen between scratching and moving the view. Opening the screen notes the
 * camera's size and place and sets opened_; before that, the frame work and fitView return at
 * once. Both ways of changing the mode go through setOn, so the card's input, the two panels and
 * the followed fingers change together. A frame applies the fingers first, then pulls the camera
 * back to the card, then copies its size to the slider, which therefore shows the size the frame
 * ends with.
 */
#include "screens/scratch/zoom_mode.h"

#include <vector>

#include "engine/scratch_card.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime/object.h"
#include "screens/scratch/scratch_screen_log.h"
#include "view/view_fit.h"
#include "view/view_gestures.h"

namespace pel {
namespace {

constexpr float kPanLimit = 11.0f;

}  // namespace

void ZoomMode::describe(TypeBuilder<ZoomMode>& t) {
  t.field("Zoom", &ZoomMode::Zoom)
      .field("Card", &ZoomMode::Card)
      .field("ZoomSlider", &ZoomMode::ZoomSlider)
      .field("NormalRows", &ZoomMode::NormalRows)
      .field("ZoomRows", &ZoomMode::ZoomRows)
      .field("Fit", &ZoomMode::Fit)
      .op("toggle", &ZoomMode::toggle)
      .op("fitView", &ZoomMode::fitView);
}

void ZoomMode::onScreenOpen() {
  if (!Zoom || !Zoom->cam || !Zoom->tf) {
    log::error(pel::scratch_screen_log::kFieldNotSet, "ZoomMode.Zoom (a CameraZoom on a camera) on " + object().path());
    return;
  }
  // Set before setOn(false), whose syncSlider does nothing until the opening is done.
  opened_ = true;
  openSize_ = Zoom->cam->orthographicSize;
  openPosition_ = Zoom->tf->position();
  setOn(false);
}

void ZoomMode::toggle() { setOn(!on_); }

void ZoomMode::setOn(bool on) {
  on_ = on;
  // The whole card stays within the slider's reach where the view had to
  // draw back to fit it (a tall or wide screen).
  if (on && ZoomSlider && Zoom->cam->orthographicSize + 1.0f > ZoomSlider->maxValue)
    ZoomSlider->setRange(ZoomSlider->minValue, Zoom->cam->orthographicSize + 1.0f);
  // A finger held across the switch is forgotten and, being past its Began phase, moves nothing
  // until it is pressed again.
  fingers_.clear();
  if (Card) Card->InputEnabled = !on;
  if (NormalRows) NormalRows->setActive(!on);
  if (ZoomRows) ZoomRows->setActive(on);
  syncSlider();
}

void ZoomMode::fitView() {
  if (!opened_) return;
  if (Fit) {
    Fit->fit();
  } else {
    Zoom->cam->orthographicSize = openSize_;
    Zoom->tf->setPosition(openPosition_);
  }
  syncSlider();
}

void ZoomMode::onFrame() {
  if (!opened_) return;
  if (on_) followFingers();
  keepCardInView();
  if (on_) syncSlider();
}

void ZoomMode::keepCardInView() {
  if (Card && Card->surfaceRenderer) keepInView(*Zoom->cam, *Zoom->tf, Card->surfaceRenderer->bounds());
}

void ZoomMode::followFingers() {
  const Input& in = input();
  std::map<int, glm::vec2> now;
  if (in.touchSupported() && in.touchCount() > 0) {
    for (const Touch& touch : in.touches()) {
      // A lifted finger drops out of the map, so a later touch with the same id has to begin off
      // the UI again.
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
      const bool known = fingers_.count(touch.fingerId) != 0;
      if (known || (touch.phase == TouchPhase::Began && !in.isPointerOverUI(touch.fingerId)))
        now[touch.fingerId] = touch.position;
    }
  } else if (in.mouseButton(0)) {
    const bool known = fingers_.count(-1) != 0;
    if (known || (in.mouseButtonDown(0) && !in.isPointerOverUI(-1))) now[-1] = in.mousePosition();
  }

  // The fingers seen in both frames, in id order; a finger that has just
  // come down moves nothing until its next frame.
  std::vector<int> moving;
  for (const auto& [id, position] : now)
    if (fingers_.count(id)) moving.push_back(id);

  // A slider running from 1 to 11 gives sizes 0 to 10. Without a slider both ends are the opening
  // size, which leaves no range to zoom over.
  const ViewBounds bounds{ZoomSlider ? ZoomSlider->minValue - 1.0f : openSize_,
                          ZoomSlider ? ZoomSlider->maxValue - 1.0f : openSize_, kPanLimit};
  Camera& camera = *Zoom->cam;
  Transform& transform = *Zoom->tf;
  // With three fingers down the two lowest ids lead. When one of a pair lifts, the other goes on
  // as a drag from its own last place, so the view does not jump.
  if (moving.size() >= 2) {
    const int a = moving[0], b = moving[1];
    pinchView(camera, transform, fingers_[a], fingers_[b], now[a], now[b], bounds);
  } else if (moving.size() == 1) {
    dragView(camera, transform, fingers_[moving[0]], now[moving[0]], bounds);
  }
  fingers_ = std::move(now);
}

void ZoomMode::syncSlider() {
  if (ZoomSlider && opened_) ZoomSlider->setValueWithoutNotify(Zoom->cam->orthographicSize + 1.0f);
}

}  // namespace pel
