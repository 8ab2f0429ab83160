// Camera: a component that draws its screen's renderers, seen from its
// object, into the screen or into a render target.
//
// The camera looks along its object's forward (+z) with +y up. Orthographic:
// the view is 2 * orthographicSize world units high and aspect times as wide.
// Perspective: fieldOfView is the vertical angle in degrees. Only what lies
// between nearClipPlane and farClipPlane along the view is drawn (either may
// be negative for orthographic cameras). The camera's pixel size is its
// target's, or the screen's (platform/runtime/screen.h) without a target.
//
// Screen positions are pixels of that size, origin bottom-left, y up; the z
// of a screen position is a distance along the view.
//
// Only what lies in the view is drawn: a renderer whose world box lies
// wholly outside the view's box (sides, near and far planes; a box touching
// a plane counts as inside) is culled before drawing. Drawing order
// (visibleRenderers): the units of the screen's top level, each a renderer
// or a sorting group (sorting_group.h), by ascending sortingOrder, then the
// farther first along the view, then layout order; a group's renderers in
// the same order among themselves, at the group's place.
//
// render(): clears the target when clearFlags say so, draws the visible
// renderers in that order (masked ones through the stencil of the sprite
// masks that reach them, sprite_mask.h), then calls onPostRender of every
// enabled component on the camera's object that is a PostRenderHandler,
// with the camera's target active for read-back (the screen when it has
// none); the previously active target comes back afterwards. A camera whose
// target is not valid, or with no current graphics context, draws nothing.
//
// Camera::main() is the camera on the object the open screen marks as main.
// Layout fields: "orthographic", "orthographicSize", "fieldOfView",
// "nearClipPlane", "farClipPlane", "clearFlags" (0 solid colour, 1 nothing),
// "backgroundColor", "depth".
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"
#include "platform/render/render_target.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/enum_values.h"

namespace pel {

class Camera;
class CommandList;
class Renderer;

// Implemented by components that act after their object's camera has drawn.
class PostRenderHandler {
 public:
  virtual ~PostRenderHandler() = default;
  virtual void onPostRender(Camera& camera) = 0;
};

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };
template <>
struct EnumValues<CameraClearFlags> {
  static constexpr CameraClearFlags all[] = {CameraClearFlags::SolidColor, CameraClearFlags::Nothing};
};

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
  // Cameras with a target draw first, then by ascending depth.
  float depth = 0.0f;
  // Where render() draws; null: the screen.
  std::shared_ptr<RenderTarget> targetTexture;

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

  // World to the GL view space (the camera at the origin looking down -z).
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  // projectionMatrix() * viewMatrix().
  glm::mat4 worldToClip() const { return projectionMatrix() * viewMatrix(); }

  // The world point at screen (x, y) and distance z in front of the camera.
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
  // Screen pixels of a world point; z is its distance along the view.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // The ray from the near plane through screen (x, y) (z is ignored):
  // along the view for orthographic cameras, away from the eye otherwise.
  Ray screenPointToRay(const glm::vec3& screen) const;

  // Whether a world box lies at least partly inside the view.
  bool sees(const Bounds& box) const;
  // The shown, enabled renderers of its screen that it sees, in drawing order.
  std::vector<Renderer*> visibleRenderers() const;

  void render();
  static Camera* main();

  static void describe(TypeBuilder<Camera>& t);

 private:
  glm::mat4 cameraToWorld() const;
  // The projection the GPU draws with: projectionMatrix() with its depth
  // range widened a little, so that the planes themselves are drawn and only
  // the culling in sees() decides what is in.
  glm::mat4 drawingProjection() const;
  void recordRenderers(CommandList& list);
};

}  // namespace pel
