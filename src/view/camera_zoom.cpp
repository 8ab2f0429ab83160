/*
 * Zooms and pans a camera from held keys, a slider and buttons. Opening the screen fetches the
 * transform and camera that the other handlers use; until then both are null and the handlers do
 * nothing. Keys and slider write the same size, and the last write wins.
 */
#include "view/camera_zoom.h"

#include "platform/input/input.h"
#include "platform/runtime/object.h"
#include "view/view_log.h"

void CameraZoom::describe(pel::TypeBuilder<CameraZoom>& t) {
  t.op("changeScale", &CameraZoom::changeScale).op("onIdouBtn", &CameraZoom::onIdouBtn);
}

void CameraZoom::onScreenOpen() {
  tf = &transform();
  cam = object().getComponent<pel::Camera>();
  if (!cam) pel::log::error(pel::view_log::kZoomWithoutCamera, object().path());
}

void CameraZoom::onFrame() {
  const pel::Input& in = pel::input();
  if (cam) {
    if (in.key(pel::Key::I)) {
      // The limit is tested before the step, so 3.5 still drops to 2.5.
      if (cam->orthographicSize > 3.0f) cam->orthographicSize -= 1.0f;
    } else if (in.key(pel::Key::O)) {
      if (cam->orthographicSize < 20.0f) cam->orthographicSize += 1.0f;
    }
  }
  if (!tf) return;
  glm::vec3 p = tf->position();
  if (in.key(pel::Key::Up))
    p.y += 1.0f;
  else if (in.key(pel::Key::Down))
    p.y -= 1.0f;
  if (in.key(pel::Key::Left))
    p.x -= 1.0f;
  else if (in.key(pel::Key::Right))
    p.x += 1.0f;
  tf->setPosition(p);
}

void CameraZoom::changeScale(pel::Slider* slider) {
  if (!slider || !cam) return;
  const float v = slider->value();
  if (v >= 3.0f && v <= 30.0f) cam->orthographicSize = v - 1.0f;
}

void CameraZoom::onIdouBtn(int type) {
  if (!tf) return;
  glm::vec3 p = tf->position();
  switch (type) {
    case 1:
      // From 10.5 a step reaches 11.5, and the next is refused.
      if (p.y < 11.0f) p.y += 1.0f;
      break;
    case 2:
      if (p.y > -11.0f) p.y -= 1.0f;
      break;
    case 3:
      if (p.x < 11.0f) p.x += 1.0f;
      break;
    case 4:
      if (p.x > -11.0f) p.x -= 1.0f;
      break;
    default:
      return;
  }
  tf->setPosition(p);
}
