#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/render/renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"

namespace pel {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth);
}

int Camera::pixelWidth() const {
  const int w = targetTexture ? targetTexture->width() : screen::width();
  return std::max(w, 1);
}

int Camera::pixelHeight() const {
  const int h = targetTexture ? targetTexture->height() : screen::height();
  return std::max(h, 1);
}

glm::mat4 Camera::cameraToWorld() const {
  const Transform& t = transform();
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::viewMatrix() const {
  // Our cameras look along +z; GL's view space looks along -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld());
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  const float nx = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
  const float ny = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
  glm::vec3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  }
  return glm::vec3(cameraToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = worldToClip() * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  const float distance = glm::vec3(glm::inverse(cameraToWorld()) * glm::vec4(world, 1.0f)).z;
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), distance};
}

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
  const glm::vec3 onNear = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return {onNear, glm::normalize(transform().forward())};
  // Far from the eye rather than on the near plane, so a tiny near plane
  // keeps the direction exact.
  const glm::vec3 far = screenToWorldPoint({screen.x, screen.y, 1.0f});
  return {onNear, glm::normalize(far - transform().position())};
}

void Camera::render() {
  GraphicsContext* context = GraphicsContext::current();
  if (!context || (targetTexture && !targetTexture->valid())) return;
  Scene* scene = object().scene();

  CommandList list("camera " + object().name());
  list.setRenderTarget(targetTexture);
  if (clearFlags == CameraClearFlags::SolidColor) list.clearColor(backgroundColor);
  list.setViewProjection(viewMatrix(), projectionMatrix());
  if (scene) {
    const glm::mat4 view = viewMatrix();
    std::vector<std::pair<Renderer*, float>> ordered;
    for (Renderer* r : scene->findAll<Renderer>())
      if (r->enabled()) ordered.emplace_back(r, (view * glm::vec4(r->bounds().center, 1.0f)).z);
    // GL view z is negative in front of the camera: smaller z is farther.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
      if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
      return a.second < b.second;
    });
    for (auto& [r, z] : ordered) r->record(list);
  }
  list.execute();

  const std::shared_ptr<RenderTarget> previous = RenderTarget::active();
  RenderTarget::setActive(targetTexture);
  for (const auto& c : object().components())
    if (auto* handler = dynamic_cast<PostRenderHandler*>(c.get()); handler && c->enabled() && !c->isDestroyed())
      handler->onPostRender(*this);
  RenderTarget::setActive(previous);
}

Camera* Camera::main() {
  if (!Engine::exists() || !Engine::current().scene()) return nullptr;
  Object* marked = Engine::current().scene()->mainCameraObject();
  return marked ? marked->getComponent<Camera>() : nullptr;
}

}  // namespace pel
