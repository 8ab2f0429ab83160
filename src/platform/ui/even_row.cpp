/*
 * Lays out the shown items in two passes, collecting their rectangles and then writing only
 * anchoredPosition.x.
 */
#include "platform/ui/even_row.h"

#include "platform/runtime/object.h"
#include "platform/ui/rect_transform.h"

namespace pel {

void EvenRow::describe(TypeBuilder<EvenRow>& t) {
  t.field("Items", &EvenRow::Items).field("Spacing", &EvenRow::Spacing);
}

void EvenRow::arrange() {
  std::vector<RectTransform*> shown;
  for (Object* item : Items)
    if (item && item->activeSelf())
      if (auto* rect = item->getComponent<RectTransform>()) shown.push_back(rect);
  // Three shown items at Spacing 100 get -100, 0 and 100; an empty row avoids the unsigned size()
  // - 1 wrapping round.
  const float first = -0.5f * Spacing * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->anchoredPosition.x = first + Spacing * static_cast<float>(i);
}

}  // namespace pel
