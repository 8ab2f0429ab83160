// CameraZoom: zoom and pan of the edit view's orthographic camera, driven by
// keys, a zoom slider and four arrow buttons.
//
// On the camera's object. When the screen opens it takes that object's
// transform (tf) and camera (cam). Every frame tick, while held:
//   I: size - 1 when the size is above 3; else O: size + 1 when below 20;
//   Up: y + 1, else Down: y - 1;  Left: x - 1, else Right: x + 1
// (no pan bounds; steps are per frame, not per second).
// changeScale(slider): a slider value v in [3, 30] sets the size to v - 1;
// any other value changes nothing.
// onIdouBtn(type): one world unit in direction type (1 up, 2 down, 3 right,
// 4 left) when the coordinate before the step is inside (-11, 11) on that
// side (y < 11 for up, y > -11 for down, x < 11, x > -11); other types do
// nothing. Other coordinates, depth included, stay as they were.
// The "size" is the camera's orthographicSize; positions are the object's
// world position. Without a camera on the object it is an error line at
// screen open and the zoom does nothing.
#pragma once

#include "platform/render/camera.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"
#include "platform/ui/slider.h"

class CameraZoom : public pel::Component {
 public:
  pel::Transform* tf = nullptr;
  pel::Camera* cam = nullptr;

  static void describe(pel::TypeBuilder<CameraZoom>& t);

  void onScreenOpen() override;
  void onFrame() override;

  void changeScale(pel::Slider* slider);
  void onIdouBtn(int type);
};
