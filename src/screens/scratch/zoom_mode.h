// ZoomMode: the scratch screen's zoom control, shown and hidden by one
// button (toggle).
//
// While it is on, the control panel shows ZoomRows instead of NormalRows,
// the card takes no input (so touches never scratch), and the fingers move
// the view: one finger drags it, two fingers pinch to zoom and drag to pan,
// keeping the picture under them. The bounds are those of the zoom slider
// and the arrow buttons: the camera's orthographic size stays within the
// slider's range minus one (CameraZoom.changeScale sets size = value - 1),
// and x and y within +-11. On every frame, on or off, the camera is kept so
// that part of the card stays in view whatever moved it (fingers, the arrow
// buttons, the keys of CameraZoom): keepInView in view_gestures.h.
// ZoomSlider follows the camera's size, also when fingers or keys change
// it. fitView puts the camera back where the screen opened it (the whole
// card in view), through Fit (view_fit.h) when it is set. Turning the
// control on widens the slider's range when the view had to draw back
// further than its end to show the card. Turning the control off gives the
// card its input back with the zoom kept, so scratching lands under the
// finger in the zoomed view. Without a CameraZoom whose camera is set up it
// is an error line at screen open and the control does nothing.
#pragma once

#include <map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/slider.h"
#include "view/camera_zoom.h"
#include "view/view_fit.h"

class ScratchCard;

namespace pel {

class ZoomMode : public Component {
 public:
  CameraZoom* Zoom = nullptr;
  ScratchCard* Card = nullptr;
  Slider* ZoomSlider = nullptr;
  Object* NormalRows = nullptr;
  Object* ZoomRows = nullptr;
  ViewFit* Fit = nullptr;

  static void describe(TypeBuilder<ZoomMode>& t);

  void onScreenOpen() override;
  void onFrame() override;

  bool isOn() const { return on_; }
  void toggle();
  void fitView();

 private:
  void setOn(bool on);
  void followFingers();
  void syncSlider();
  void keepCardInView();

  bool on_ = false;
  bool opened_ = false;
  float openSize_ = 0.0f;
  glm::vec3 openPosition_{0.0f};
  // Pointers that went down off the UI while the control was on, by finger
  // id (-1: the mouse), at their place in the previous frame.
  std::map<int, glm::vec2> fingers_;
};

}  // namespace pel
