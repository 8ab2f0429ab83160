// ViewFit: places an orthographic camera so that a picture lies in the part
// of the screen that the controls leave free.
//
// View is the camera, Picture the renderer to show, Area a rectangle of a
// screen-space canvas (the room between the screen's controls). Its object
// comes after the canvas in the layout, so that it sees the canvas as
// arranged for this frame (AspectLayout, CanvasControl). A fit:
// when the picture, seen through the camera as the layout placed it, lies
// inside the area, the camera keeps the layout's size and place (the
// screens are drawn for a 9:16 phone, where that holds); otherwise the size
// becomes the smallest that fits the picture into the area, and the picture
// is centred in it. Only x, y and the size change; depth stays.
//
// It fits when the screen opens and on every frame tick in which the screen
// size, the area's place on the screen or the picture's world box differ
// from the last fit (a rotation, a window resize, the other arrangement of
// the controls, a new picture), so zooming and panning in between stay the
// user's. fit() fits at once. Without an orthographic View, a Picture or an
// Area it is an error line at screen open and the camera stays as the
// layout set it.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/geometry.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/rect_transform.h"

namespace pel {

class ViewFit : public Component {
 public:
  Camera* View = nullptr;
  SpriteRenderer* Picture = nullptr;
  RectTransform* Area = nullptr;

  static void describe(TypeBuilder<ViewFit>& t);

  void onCreated() override;
  void onScreenOpen() override;
  void onFrame() override;

  void fit();

 private:
  struct Inputs {
    int width = 0, height = 0;
    Rect area;
    glm::vec3 pictureMin{0.0f}, pictureMax{0.0f};
    bool operator==(const Inputs&) const = default;
  };
  Inputs current();

  float layoutSize_ = 0.0f;
  glm::vec3 layoutPosition_{0.0f};
  bool ready_ = false;
  Inputs fitted_;
};

}  // namespace pel
