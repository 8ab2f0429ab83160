/*
 * Switches a canvas between its portrait and landscape arrangements when the screen's shape
 * changes. AspectLayout checks the shape, swaps the scaler's reference resolution and then has
 * each WideRect in its tree write the matching rectangle. Both types remember the layout's own
 * values just before their first overwrite, and portrait is restored from that memory.
 */
#include "platform/ui/aspect_layout.h"

#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/transform.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace pel {

void WideRect::describe(TypeBuilder<WideRect>& t) {
  t.field("anchorMin", &WideRect::anchorMin)
      .field("anchorMax", &WideRect::anchorMax)
      .field("pivot", &WideRect::pivot)
      .field("sizeDelta", &WideRect::sizeDelta)
      .field("anchoredPosition", &WideRect::anchoredPosition)
      .field("scale", &WideRect::scale);
}

WideRect::Values WideRect::of(const RectTransform& r) {
  const glm::vec3 scale = r.transform().localScale;
  return {r.anchorMin, r.anchorMax, r.pivot, r.sizeDelta, r.anchoredPosition, {scale.x, scale.y}};
}

void WideRect::put(const Values& v, RectTransform& r) {
  r.anchorMin = v.anchorMin;
  r.anchorMax = v.anchorMax;
  r.pivot = v.pivot;
  r.sizeDelta = v.sizeDelta;
  r.anchoredPosition = v.anchoredPosition;
  // Only x and y are written, so the node's z scale survives both arrangements.
  r.transform().localScale.x = v.scale.x;
  r.transform().localScale.y = v.scale.y;
}

void WideRect::onCreated() { apply(AspectLayout::isWide(screen::width(), screen::height())); }

void WideRect::apply(bool wide) {
  auto* rect = object().getComponent<RectTransform>();
  if (!rect) return;
  // Captured once, before the first put; capturing again in landscape would record the landscape
  // rectangle as the portrait one. Later edits to the RectTransform are not captured, so
  // apply(false) brings back the first values.
  if (!portrait_) portrait_ = of(*rect);
  put(wide ? Values{anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, glm::vec2(scale)} : *portrait_, *rect);
}

void AspectLayout::describe(TypeBuilder<AspectLayout>& t) { t.field("wideReference", &AspectLayout::wideReference); }

void AspectLayout::onCreated() { arrange(true); }
void AspectLayout::onScreenOpen() { arrange(false); }
void AspectLayout::onFrame() { arrange(false); }

void AspectLayout::arrange(bool force) {
  const bool wide = isWide(screen::width(), screen::height());
  // wide_ is empty until the first arrangement and an empty optional equals neither bool, so the
  // first call goes through even unforced.
  if (!force && wide_ == wide) return;
  wide_ = wide;
  if (auto* scaler = object().getComponent<CanvasScaler>()) {
    // Filled before either branch below, so the portrait branch has a value to dereference.
    if (!layoutReference_) layoutReference_ = scaler->referenceResolution;
    scaler->referenceResolution = wide ? wideReference : *layoutReference_;
  }
  for (WideRect* w : object().getComponentsInChildren<WideRect>(true)) w->apply(wide);
}

}  // namespace pel
