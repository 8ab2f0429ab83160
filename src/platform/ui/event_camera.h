// Event camera: how the UI maps between the screen and a canvas's world.
//
// A null camera stands for a screen-space overlay canvas, whose world space
// is the screen itself in pixels (x right, y up, z away from the viewer).
#pragma once

#include <glm/glm.hpp>

#include "platform/render/geometry.h"

namespace pel {

class Camera;

// World to clip space of the whole screen through `camera`.
glm::mat4 uiWorldToClip(const Camera* camera);
// World point to screen pixels (x, y; z is the depth along the view).
glm::vec3 uiWorldToScreenPoint(const Camera* camera, const glm::vec3& world);
// The ray through a screen point, heading into the view.
Ray uiScreenPointToRay(const Camera* camera, const glm::vec2& screenPoint);
// World units that one screen pixel spans at `distance` in front of the
// camera (a world unit per pixel for a null camera).
float uiWorldPerPixel(const Camera* camera, float distance);

}  // namespace pel
