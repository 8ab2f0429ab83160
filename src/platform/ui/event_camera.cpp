/*
 * Converts between screen pixels and a canvas's world, handing over to the camera when there is
 * one and treating world units as pixels when there is none.
 */
#include "platform/ui/event_camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"
#include "platform/runtime/screen.h"

namespace pel {
namespace {
// How far in front of the screen plane an overlay's rays start, and the
// depth range its projection keeps.
constexpr float kOverlayDepth = 10000.0f;
}  // namespace

glm::mat4 uiWorldToClip(const Camera* camera) {
  if (camera) return camera->worldToClip();
  return glm::ortho(0.0f, static_cast<float>(screen::width()), 0.0f, static_cast<float>(screen::height()),
                    -kOverlayDepth, kOverlayDepth);
}

glm::vec3 uiWorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
  return camera ? camera->worldToScreenPoint(world) : world;
}

Ray uiScreenPointToRay(const Camera* camera, const glm::vec2& screenPoint) {
  if (camera) return camera->screenPointToRay(glm::vec3(screenPoint, 0.0f));
  // Starting at the near end of the depth range puts elements at any depth the projection keeps
  // ahead of the ray.
  return {glm::vec3(screenPoint, -kOverlayDepth), glm::vec3(0.0f, 0.0f, 1.0f)};
}

float uiWorldPerPixel(const Camera* camera, float distance) {
  if (!camera) return 1.0f;
  const float height = static_cast<float>(camera->pixelHeight());
  if (height <= 0.0f) return 1.0f;
  if (camera->orthographic) return 2.0f * camera->orthographicSize / height;
  // The view's height at that distance over its height in pixels: 90 degrees, distance 100 and
  // 1000 pixels give 0.2.
  return 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / height;
}

}  // namespace pel
