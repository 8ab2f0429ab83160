/*
 * Offsets an element while another object is inactive, recomputing its position from a remembered
 * base.
 */
#include "platform/ui/closes_gap.h"

#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/aspect_layout.h"
#include "platform/ui/rect_transform.h"

namespace pel {

void ClosesGap::describe(TypeBuilder<ClosesGap>& t) {
  t.field("Gap", &ClosesGap::Gap).field("Shift", &ClosesGap::Shift).field("WideShift", &ClosesGap::WideShift);
}

void ClosesGap::follow() {
  auto* rect = object().getComponent<RectTransform>();
  if (!rect || !Gap) return;
  // A position differing from the last one written becomes the new base. Without that comparison
  // shifts would pile up: base 10, shift 5 would give 15, then 20.
  if (!place_ || rect->anchoredPosition != shown_) place_ = rect->anchoredPosition;
  const bool wide = AspectLayout::isWide(screen::width(), screen::height());
  const glm::vec2 shift = Gap->activeSelf() ? glm::vec2(0.0f) : (wide ? WideShift : Shift);
  shown_ = *place_ + shift;
  rect->anchoredPosition = shown_;
}

}  // namespace pel
