// Canvas: the root of a tree of UI elements and the way it meets the screen.
//
// Render modes:
//   ScreenSpaceOverlay  the canvas covers the screen; its world space is the
//                       screen in pixels (origin bottom-left, y up) and it
//                       has no event camera;
//   ScreenSpaceCamera   the canvas fills the view of worldCamera at
//                       planeDistance in front of it, facing it; that camera
//                       is its event camera (with none set, the canvas
//                       behaves as an overlay).
// The canvas's object needs a RectTransform, which the canvas drives: its
// size is the screen size divided by the CanvasScaler's factor (1 without a
// scaler), its pivot the centre. A Canvas below another canvas is a plain
// rectangle of its root canvas, whose mode and scaler apply.
//
// Root canvases draw in the UI render pass (render_pass::kUi, over the
// cameras), in layout order, each tree in hierarchy order (later on top).
// While a canvas exists the input facade's UI hit test is this toolkit's,
// and the first canvas to tick in a frame dispatches that frame's pointer
// events (pointer_dispatch.h).
#pragma once

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/enum_values.h"

namespace pel {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
template <>
struct EnumValues<RenderMode> {
  static constexpr RenderMode all[] = {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera};
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera = nullptr;
  float planeDistance = 100.0f;

  static void describe(TypeBuilder<Canvas>& t);

  void onCreated() override;
  void onFrame() override;
  void onDestroyed() override;

  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The render mode in force: the root canvas's.
  RenderMode mode();
  // The root canvas's event camera: worldCamera in camera mode, else null.
  Camera* eventCamera();
  // Canvas units to screen pixels (the root's scaler, 1 without one).
  float scaleFactor();

  // The size of a root canvas's rectangle: the screen over the scale factor.
  glm::vec2 rootSize();
  // Places and sizes the root canvas's object for the current screen (root
  // canvases only; RectTransform::sync calls it).
  void driveRoot(RectTransform& rect);

 private:
  bool passRetained_ = false;
};

}  // namespace pel
