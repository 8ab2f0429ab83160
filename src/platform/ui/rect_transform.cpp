/*
 * Derives an element's rectangle from its anchors and its parent's rectangle, and places the
 * element by writing its local position. Sizes are worked out on each call by climbing the
 * parents, with a root canvas supplying its own. Positions are only as fresh as the last layout,
 * so the screen queries call sync before they use world matrices; worldCorners does not, and its
 * caller must.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/runtime/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_camera.h"

namespace pel {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect RectTransform::parentRect() const {
  // Only the direct parent counts; a plain object in between is not skipped to reach a
  // RectTransform higher up.
  Object* parent = object().parent();
  RectTransform* p = parent ? parent->getComponent<RectTransform>() : nullptr;
  return p ? p->rect() : Rect{};
}

glm::vec2 RectTransform::size() const {
  if (Canvas* c = object().getComponent<Canvas>(); c && c->isRootCanvas()) return c->rootSize();
  const Rect parent = parentRect();
  // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180. With equal anchors the
  // size is sizeDelta itself.
  return (anchorMax - anchorMin) * glm::vec2(parent.width, parent.height) + sizeDelta;
}

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  // A root canvas has its origin in the centre, whatever its pivot.
  if (Canvas* c = object().getComponent<Canvas>(); c && c->isRootCanvas()) return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::setSize(const glm::vec2& wanted) {
  const Rect parent = parentRect();
  // The inverse of size(): to be 50 wide with anchors 0 and 1 in a parent of 200, sizeDelta
  // becomes -150. On a root canvas this does not change size().
  sizeDelta = wanted - (anchorMax - anchorMin) * glm::vec2(parent.width, parent.height);
}

void RectTransform::layoutSelf() {
  if (Canvas* c = object().getComponent<Canvas>(); c && c->isRootCanvas()) {
    c->driveRoot(*this);
    return;
  }
  const Rect parent = parentRect();
  const glm::vec2 origin(parent.x, parent.y), extent(parent.width, parent.height);
  const glm::vec2 low = origin + anchorMin * extent;
  const glm::vec2 high = origin + anchorMax * extent;
  // The pivot picks a point between the anchors: with low -100, high 100 and pivot 0.25 it is -50,
  // before anchoredPosition is added. The local z stays as it was.
  const glm::vec2 place = low + (high - low) * pivot + anchoredPosition;
  transform().localPosition.x = place.x;
  transform().localPosition.y = place.y;
}

void RectTransform::sync() {
  Object* parent = object().parent();
  // The chain above is laid out first, because this element's world matrix includes its ancestors'
  // positions.
  if (RectTransform* p = parent ? parent->getComponent<RectTransform>() : nullptr) p->sync();
  layoutSelf();
}

std::array<glm::vec3, 4> RectTransform::worldCorners() {
  const Rect r = rect();
  const glm::mat4 m = transform().localToWorld();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  // The order is bottom-left, top-left, top-right, bottom-right.
  return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

Canvas* RectTransform::canvas() const { return object().getComponentInParent<Canvas>(); }

Camera* RectTransform::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

bool RectTransform::screenPointToLocal(const glm::vec2& screenPoint, const Camera* camera, glm::vec2& local) {
  sync();
  const Ray ray = uiScreenPointToRay(camera, screenPoint);
  // Intersect with the element's plane z = 0 in its own space, so that an
  // unrotated element maps x and y without loss.
  const glm::mat4 toLocal = transform().worldToLocal();
  const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
  // The w of 0 keeps the translation out of the direction.
  const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
  if (direction.z == 0.0f) return false;
  const float t = -origin.z / direction.z;
  // A negative t puts the plane behind the ray's start. On either failure `local` is left
  // unwritten.
  if (t < 0.0f) return false;
  local = glm::vec2(origin + direction * t);
  return true;
}

bool RectTransform::containsScreenPoint(const glm::vec2& screenPoint, const Camera* camera) {
  glm::vec2 p;
  if (!screenPointToLocal(screenPoint, camera, p)) return false;
  const Rect r = rect();
  // All four edges count as inside, so two touching elements both contain their shared edge.
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

Rect RectTransform::screenRect(const Camera* camera) {
  sync();
  glm::vec2 lo(0.0f), hi(0.0f);
  bool first = true;
  // The result is the upright box around the four projected corners, so for a rotated element it
  // is larger than the element.
  for (const glm::vec3& corner : worldCorners()) {
    const glm::vec2 s = glm::vec2(uiWorldToScreenPoint(camera, corner));
    lo = first ? s : glm::min(lo, s);
    hi = first ? s : glm::max(hi, s);
    first = false;
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace pel
