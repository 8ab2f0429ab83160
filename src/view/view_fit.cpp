/*
 * Solves the camera's size and position from the layout's own view, not from the last fit, so
 * repeated fits do not drift. onCreated has to store that view before onScreenOpen runs the first
 * fit, which overwrites the camera. ready_ guards fit() and onFrame(), because current() uses Area
 * and Picture without a check.
 */
#include "view/view_fit.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "view/view_log.h"

namespace pel {

void ViewFit::describe(TypeBuilder<ViewFit>& t) {
  t.field("View", &ViewFit::View).field("Picture", &ViewFit::Picture).field("Area", &ViewFit::Area).op("fit", &ViewFit::fit);
}

void ViewFit::onCreated() {
  if (!View) return;
  layoutSize_ = View->orthographicSize;
  layoutPosition_ = View->transform().position();
}

void ViewFit::onScreenOpen() {
  if (!View || !View->orthographic || !Picture || !Area) {
    log::error(view_log::kViewFitIncomplete, object().path());
    return;
  }
  ready_ = true;
  fit();
}

void ViewFit::onFrame() {
  if (ready_ && !(current() == fitted_)) fit();
}

ViewFit::Inputs ViewFit::current() {
  Inputs in;
  in.width = screen::width();
  in.height = screen::height();
  in.area = Area->screenRect(Area->eventCamera());
  const Bounds box = Picture->bounds();
  in.pictureMin = box.min();
  in.pictureMax = box.max();
  return in;
}

void ViewFit::fit() {
  if (!ready_) return;
  const Inputs in = current();
  // Stored before the size checks, so an empty area or picture is not tried again on each frame,
  // only once an input changes.
  fitted_ = in;
  const glm::vec3 size = in.pictureMax - in.pictureMin;
  if (in.width <= 0 || in.height <= 0 || in.area.width <= 0.0f || in.area.height <= 0.0f || size.x <= 0.0f ||
      size.y <= 0.0f)
    return;

  // The layout's view, when the picture already lies in the area there.
  View->orthographicSize = layoutSize_;
  // The camera must be back in the layout's view before the two projections below, which would
  // otherwise measure the user's zoom or the previous fit.
  View->transform().setPosition(layoutPosition_);
  const glm::vec3 a = View->worldToScreenPoint(in.pictureMin), b = View->worldToScreenPoint(in.pictureMax);
  constexpr float kSlack = 0.5f;  // pixels
  const Rect& area = in.area;
  if (std::min(a.x, b.x) >= area.x - kSlack && std::max(a.x, b.x) <= area.xMax() + kSlack &&
      std::min(a.y, b.y) >= area.y - kSlack && std::max(a.y, b.y) <= area.yMax() + kSlack)
    return;

  // Half the view's height in world units that fits both sides of the
  // picture into the area, then the area's centre over the picture's.
  const float screenHeight = static_cast<float>(in.height);
  // On a 1080 x 1920 screen with a 1080 x 1200 area, a 10 x 10 picture needs 8.89 for its width
  // and 8 for its height; the larger keeps both sides inside.
  const float half = std::max(size.x * screenHeight / (2.0f * area.width), size.y * screenHeight / (2.0f * area.height));
  View->orthographicSize = half;
  const float worldPerPixel = 2.0f * half / screenHeight;
  const glm::vec2 areaCentre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
  const glm::vec2 screenCentre{in.width * 0.5f, in.height * 0.5f};
  const glm::vec3 pictureCentre = (in.pictureMin + in.pictureMax) * 0.5f;
  glm::vec3 p = layoutPosition_;
  p.x = pictureCentre.x - (areaCentre.x - screenCentre.x) * worldPerPixel;
  // The camera moves against the area's offset: an area centred 240 pixels above the screen's
  // centre, at 0.00926 units per pixel, puts the camera 2.22 units below the picture's centre.
  p.y = pictureCentre.y - (areaCentre.y - screenCentre.y) * worldPerPixel;
  View->transform().setPosition(p);
}

}  // namespace pel
