/*
 * Ties a graphic to its object's rectangle and decides whether a screen point hits it.
 */
#include "platform/ui/graphic.h"

#include "platform/runtime/object.h"
#include "platform/ui/hit_filter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_log.h"

namespace pel {

void Graphic::onCreated() {
  if (!rectTransform())
    log::error(ui_log::kGraphicWithoutRect, typeName() + " on " + object().path());
}

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

bool Graphic::hitBy(const glm::vec2& screenPoint, const Camera* camera) {
  RectTransform* rect = rectTransform();
  if (!rect || !rect->containsScreenPoint(screenPoint, camera)) return false;
  // Inside the rectangle, each live, enabled filter on the same object can veto the hit; with no
  // filters the rectangle alone decides.
  for (const auto& c : object().components()) {
    auto* filter = dynamic_cast<HitFilter*>(c.get());
    if (!filter || c->isPendingDestroy() || !c->enabled()) continue;
    if (!filter->isValidHit(screenPoint, camera)) return false;
  }
  return true;
}

}  // namespace pel
