/*
 * Switches the canvas scaler between its layout value and height matching, refitting whenever the
 * screen size changes.
 */
#include "view/canvas_control.h"

#include <string>

#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas_scaler.h"
#include "view/view_log.h"

void CanvasControl::describe(pel::TypeBuilder<CanvasControl>& t) {
  t.field("m_testText", &CanvasControl::m_testText);
}

void CanvasControl::onCreated() { fit(); }
void CanvasControl::onScreenOpen() { fit(); }

void CanvasControl::onFrame() {
  if (pel::screen::width() != fittedWidth_ || pel::screen::height() != fittedHeight_) fit();
}

void CanvasControl::fit() {
  const int w = pel::screen::width();
  const int h = pel::screen::height();
  // Recorded before the early return below, so a wide screen without a scaler does not log again
  // on every frame.
  fittedWidth_ = w;
  fittedHeight_ = h;
  const std::string size = std::to_string(w) + " : " + std::to_string(h);
  if (m_testText) m_testText->text = size;
  auto* scaler = object().getComponent<pel::CanvasScaler>();
  // Saved once, before 1 is written; a later fit would otherwise take that 1 for the layout's
  // value.
  if (scaler && !layoutMatch_) layoutMatch_ = scaler->matchWidthOrHeight;
  // 1080 x 1920 is exactly 0.5625 and keeps the layout value; 1536 x 2048 gives 0.75 and matches
  // the height.
  if (static_cast<float>(w) / static_cast<float>(h) > 0.5625f) {
    if (!scaler) {
      pel::log::error(pel::view_log::kCanvasControlWithoutScaler, object().path());
      return;
    }
    scaler->matchWidthOrHeight = 1.0f;
    if (m_testText) m_testText->text = size + " ipad";
  } else if (scaler) {
    scaler->matchWidthOrHeight = *layoutMatch_;
  }
}
