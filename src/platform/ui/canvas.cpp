/*
 * Sizes and places a root canvas for the current screen and answers which canvas, mode, camera and
 * scale apply to a nested one. Those questions go through rootCanvas(), so a nested canvas's own
 * settings have no effect on them. Creating a root canvas also retains the UI pass until it is
 * destroyed.
 */
#include "platform/ui/canvas.h"

#include "platform/render/camera.h"
#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_camera.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_log.h"
#include "platform/ui/ui_pass.h"

namespace pel {

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode)
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance);
}

void Canvas::onCreated() {
  if (!object().getComponent<RectTransform>())
    log::error(ui_log::kCanvasWithoutRect, object().path());
  installUiHitTest();
  if (!isRootCanvas()) return;
  retainUiPass();
  // Remembered because isRootCanvas() may answer differently by the time of destruction, and the
  // release must match the retain.
  passRetained_ = true;
}

void Canvas::onFrame() { dispatchPointerEvents(); }

void Canvas::onDestroyed() {
  if (passRetained_) releaseUiPass();
  passRetained_ = false;
}

bool Canvas::isRootCanvas() const {
  Object* parent = object().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // The walk goes on past the first canvas found, so the topmost one wins.
  for (Object* o = object().parent(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) root = c;
  return *root;
}

RenderMode Canvas::mode() { return rootCanvas().renderMode; }

Camera* Canvas::eventCamera() {
  Canvas& root = rootCanvas();
  return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera : nullptr;
}

float Canvas::scaleFactor() {
  CanvasScaler* scaler = rootCanvas().object().getComponent<CanvasScaler>();
  const glm::vec2 screenSize(static_cast<float>(screen::width()), static_cast<float>(screen::height()));
  return scaler ? scaler->factorFor(screenSize) : 1.0f;
}

glm::vec2 Canvas::rootSize() {
  const glm::vec2 screenSize(static_cast<float>(screen::width()), static_cast<float>(screen::height()));
  // The factor is always positive. A 1920 x 1080 screen at factor 2 gives 960 x 540 units.
  return screenSize / scaleFactor();
}

void Canvas::driveRoot(RectTransform& rect) {
  const glm::vec2 screenSize(static_cast<float>(screen::width()), static_cast<float>(screen::height()));
  const float factor = scaleFactor();
  rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.5f);
  rect.anchoredPosition = glm::vec2(0.0f);
  rect.sizeDelta = rootSize();

  Transform& t = transform();
  Camera* camera = eventCamera();
  if (!camera) {
    // Overlay world units are pixels, so the centred pivot goes to the middle of the screen and
    // the scale turns canvas units back into pixels.
    t.setPosition(glm::vec3(screenSize * 0.5f, 0.0f));
    t.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    t.localScale = glm::vec3(factor, factor, 1.0f);
    return;
  }
  const Transform& eye = camera->transform();
  t.setPosition(eye.position() + eye.forward() * planeDistance);
  const Transform* parent = t.parent();
  // World rotation is the parent's times the local one; taking the parent's out leaves the canvas
  // facing as the camera does.
  t.localRotation = parent ? glm::inverse(parent->rotation()) * eye.rotation() : eye.rotation();
  // World units per pixel times pixels per canvas unit gives world units per canvas unit.
  const float scale = uiWorldPerPixel(camera, planeDistance) * factor;
  t.localScale = glm::vec3(scale, scale, scale);
}

}  // namespace pel
