/*
 * Builds view and projection matrices from the object's transform and the lens fields, converts
 * between pixels and world points, and draws the scene. render() records a command list:
 * recordRenderers() asks visibleRenderers() for what passes sees(), in drawing order, and adds
 * stencil work for masked renderers. The list is then executed, and only after that do the
 * object's post-render handlers run, with this camera's target active.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/render/renderer.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_mask.h"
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
  // At least 1, because the pixel conversions divide by it.
  return std::max(w, 1);
}

int Camera::pixelHeight() const {
  const int h = targetTexture ? targetTexture->height() : screen::height();
  return std::max(h, 1);
}

glm::mat4 Camera::cameraToWorld() const {
  const Transform& t = transform();
  // Leaves the object's scale out, so scaling a camera does not stretch its picture and the matrix
  // can always be inverted.
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

glm::mat4 Camera::viewMatrix() const {
  // Our cameras look along +z; GL's view space looks along -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld());
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    // orthographicSize is half the visible height: 5 shows 10 world units from bottom to top.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
  // Maps pixels to -1..1 across the picture: x = 600 of 800 gives 2 * 600 / 800 - 1 = 0.5. With
  // orthographicSize 5 and aspect() 2 that is 5 units right of the centre.
  const float nx = 2.0f * screen.x / static_cast<float>(pixelWidth()) - 1.0f;
  const float ny = 2.0f * screen.y / static_cast<float>(pixelHeight()) - 1.0f;
  glm::vec3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // screen.z is the distance along the viewing direction from the camera itself, not from the
    // near plane. The sideways offset grows with it, so z = 0 gives the camera's own position.
    local = {nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  }
  return glm::vec3(cameraToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = worldToClip() * glm::vec4(world, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Measured in camera space rather than taken from the clip depth, so the result can be handed
  // back to screenToWorldPoint().
  const float distance = glm::vec3(glm::inverse(cameraToWorld()) * glm::vec4(world, 1.0f)).z;
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), distance};
}

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
  const glm::vec3 onNear = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Orthographic rays are all parallel; only their start differs from pixel to pixel.
  if (orthographic) return {onNear, glm::normalize(transform().forward())};
  // Far from the eye rather than on the near plane, so a tiny near plane
  // keeps the direction exact.
  const glm::vec3 far = screenToWorldPoint({screen.x, screen.y, 1.0f});
  return {onNear, glm::normalize(far - transform().position())};
}

// Used for drawing in place of projectionMatrix(): near and far are moved slightly outward so that
// rounding does not clip geometry lying exactly on them. Orthographic planes at 0 and 100 become
// -0.01 and 100.01. The perspective planes are scaled instead, which keeps a positive near plane
// positive.
glm::mat4 Camera::drawingProjection() const {
  const float span = std::max(1.0f, std::abs(farClipPlane - nearClipPlane));
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect(), margin = span * 1e-4f;
    return glm::ortho(-w, w, -h, h, nearClipPlane - margin, farClipPlane + margin);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane * (1.0f - 1e-4f),
                          farClipPlane * (1.0f + 1e-4f));
}

// Rejects a box only when all eight corners lie beyond the same plane. A large box near a corner
// of the view can pass without being visible, but a visible one is not dropped.
bool Camera::sees(const Bounds& box) const {
  const glm::mat4 toClip = worldToClip();
  const glm::vec3 lo = box.min(), hi = box.max();
  // For each of the six planes: whether every corner lies beyond it.
  bool beyond[6] = {true, true, true, true, true, true};
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose low or high for each axis: i = 5 is high x, low y, high z.
    const glm::vec4 c = toClip * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
    const float w = c.w + 1e-5f * std::abs(c.w) + 1e-6f;  // the planes themselves are inside
    beyond[0] = beyond[0] && c.x < -w;
    beyond[1] = beyond[1] && c.x > w;
    beyond[2] = beyond[2] && c.y < -w;
    beyond[3] = beyond[3] && c.y > w;
    beyond[4] = beyond[4] && c.z < -w;
    beyond[5] = beyond[5] && c.z > w;
  }
  for (bool b : beyond)
    if (b) return false;
  return true;
}

namespace {
// One step of a renderer's place in the drawing order: the unit it belongs
// to at one level of sorting groups.
struct SortStep {
  int order;
  float viewZ;       // GL view z: smaller is farther
  std::size_t unit;  // layout order of the unit
  // Compares the fields in the order they are declared, so moving them would change the drawing
  // order.
  auto operator<=>(const SortStep&) const = default;
};
}  // namespace

// Gives each visible renderer a key of one step per enclosing group, outermost first, then its own
// step, and sorts the keys step by step. Renderers of one group share the leading steps and so
// stay together: a renderer of order 9 in a group of order 1 is drawn before a loose renderer of
// order 2.
std::vector<Renderer*> Camera::visibleRenderers() const {
  Scene* scene = object().scene();
  if (!scene) return {};
  const glm::mat4 view = viewMatrix();
  std::vector<std::pair<Renderer*, std::vector<SortStep>>> keyed;
  std::vector<const SortingGroup*> groupUnits;  // index = a group's layout order among groups
  const std::vector<Renderer*> all = scene->findAll<Renderer>();
  for (std::size_t index = 0; index < all.size(); ++index) {
    Renderer* r = all[index];
    if (!r->enabled() || !sees(r->bounds())) continue;
    std::vector<SortStep> steps;
    for (const SortingGroup* g = SortingGroup::of(r->object()); g;
         g = g->object().parent() ? SortingGroup::of(*g->object().parent()) : nullptr) {
      // A group is numbered when first met and found again for its other renderers, which gives
      // them all an identical step.
      auto found = std::find(groupUnits.begin(), groupUnits.end(), g);
      const std::size_t unit = static_cast<std::size_t>(found - groupUnits.begin());
      if (found == groupUnits.end()) groupUnits.push_back(g);
      steps.push_back({g->sortingOrder, (view * glm::vec4(g->transform().position(), 1.0f)).z, unit});
    }
    // The walk went from the innermost group outward, but the comparison has to start at the
    // outermost.
    std::reverse(steps.begin(), steps.end());
    // Groups are numbered after every renderer, so a group and a renderer of
    // one level with equal order and distance keep a fixed order.
    for (SortStep& step : steps) step.unit += all.size();
    steps.push_back({r->sortingOrder, (view * glm::vec4(r->bounds().center, 1.0f)).z, index});
    keyed.emplace_back(r, std::move(steps));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<Renderer*> ordered;
  ordered.reserve(keyed.size());
  for (auto& [r, steps] : keyed) ordered.push_back(r);
  return ordered;
}

// Records the renderers in drawing order. For one that interacts with masks, the stencil must hold
// exactly the masks that reach it before it is drawn.
void Camera::recordRenderers(CommandList& list) {
  std::vector<SpriteMask*> masks;
  if (Scene* scene = object().scene())
    for (SpriteMask* m : scene->findAll<SpriteMask>())
      if (m->enabled() && m->sprite()) masks.push_back(m);
  bool stencilChecked = false, stencilUsable = false;
  std::optional<std::vector<SpriteMask*>> onStencil;  // the masks the stencil holds now
  for (Renderer* r : visibleRenderers()) {
    if (r->maskInteraction == SpriteMaskInteraction::None) {
      r->record(list);
      continue;
    }
    const bool inside = r->maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    const SortingGroup* group = SortingGroup::of(r->object());
    std::vector<SpriteMask*> reaching;
    for (SpriteMask* m : masks)
      if (m->reaches(group, r->sortingOrder)) reaching.push_back(m);
    // With no mask reaching it, a renderer visible only inside masks shows nothing, and one
    // visible outside them is drawn whole.
    if (reaching.empty()) {
      if (!inside) r->record(list);
      continue;
    }
    // A target is asked for a stencil only once a renderer needs it, and at most once per pass. If
    // it has none, masked renderers are left out.
    if (!stencilChecked) {
      stencilChecked = true;
      stencilUsable = !targetTexture || targetTexture->ensureStencil();
    }
    if (!stencilUsable) continue;
    // Neighbours with the same masks share one stencil. onStencil starts without a value, which
    // differs from any list, so the first masked renderer always fills it.
    if (onStencil != reaching) {
      list.clearStencil();
      for (SpriteMask* m : reaching) m->recordStencil(list);
      onStencil = reaching;
    }
    r->record(list, inside ? StencilUse::Inside : StencilUse::Outside);
  }
}

void Camera::render() {
  GraphicsContext* context = GraphicsContext::current();
  // Without a context or a valid target nothing is drawn and the handlers are not called either.
  if (!context || (targetTexture && !targetTexture->valid())) return;

  CommandList list("camera " + object().name());
  list.setRenderTarget(targetTexture);
  if (clearFlags == CameraClearFlags::SolidColor) list.clearColor(backgroundColor);
  list.setViewProjection(viewMatrix(), drawingProjection());
  recordRenderers(list);
  list.execute();

  // Handlers may change the active target, so the previous one is remembered here and put back
  // after the last handler.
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
