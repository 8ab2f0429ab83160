/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A
 * pointer position becomes a fraction of the rectangle and then a value for setValue. There
 * store() clamps it, drops it if unchanged and updates the visuals, and only after a change does
 * notify() run the bindings and then the listeners, so callbacks find the slider already updated.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/object.h"
#include "platform/runtime/type_info.h"
#include "platform/ui/rect_transform.h"

namespace pel {
namespace {
// The component a binding calls: the named one, or the first with the
// operation.
Component* bindingTarget(const Binding& b) {
  if (!b.target) return nullptr;
  if (!b.component.empty()) return b.target->getComponent(b.component);
  // Without a component name, the first component whose registered type has the operation wins, so
  // their order on the target matters.
  for (const auto& c : b.target->components()) {
    const TypeInfo* info = Registry::find(c->typeName());
    if (info && info->operations.count(b.operation)) return c.get();
  }
  return nullptr;
}

void runBinding(const Binding& b, Slider& slider, float value) {
  // A binding with its own argument runs with that one; the slider's value is not passed.
  if (b.hasArg) {
    invoke(b);
    return;
  }
  if (Component* target = bindingTarget(b)) {
    const TypeInfo* info = Registry::find(target->typeName());
    auto op = info ? info->operations.find(b.operation) : decltype(info->operations.end()){};
    // An operation that takes a slider hears the slider; the call does
    // nothing when the argument does not fit.
    if (info && op != info->operations.end() && op->second.arity == 1 &&
        op->second.call(*target, Arg(static_cast<Component*>(&slider))))
      return;
  }
  invoke(b, Arg(value));
}
}  // namespace

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("value", &Slider::value_)
      .op("setValue", &Slider::setValue);
}

void Slider::onCreated() {
  // Layouts fill value_ directly, past setValue, so it is clamped here; listeners are not told.
  value_ = clamped(value_);
  updateVisuals();
}

float Slider::clamped(float value) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float v = std::clamp(value, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

bool Slider::store(float value) {
  const float v = clamped(value);
  // Stopping on an equal value spares the callbacks, for example while a drag stays on one whole
  // number.
  if (v == value_) return false;
  value_ = v;
  updateVisuals();
  return true;
}

void Slider::setValue(float value) {
  if (store(value)) notify();
}

void Slider::setValueWithoutNotify(float value) { store(value); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero below.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
  setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::setRange(float newMin, float newMax) {
  minValue = newMin;
  maxValue = newMax;
  setValue(value_);
}

int Slider::addListener(std::function<void(float)> listener) {
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Slider::removeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Slider::notify() {
  const float v = value_;
  for (const Binding& b : onValueChanged) runBinding(b, *this, v);
  // Listeners may add or remove listeners while being called: the loop runs over a copy, so one
  // removed meanwhile is still called this time.
  const auto listeners = listeners_;
  for (const Listener& l : listeners) l.call(v);
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (fillRect) {
    fillRect->anchorMin = glm::vec2(0.0f);
    fillRect->anchorMax = glm::vec2(1.0f);
    // At t = 0.25 a RightToLeft fill spans 0.75 to 1 of its parent's width; the other axis stays
    // stretched.
    if (reversed)
      fillRect->anchorMin[axis] = 1.0f - t;
    else
      fillRect->anchorMax[axis] = t;
  }
  if (handleRect) {
    handleRect->anchorMin = glm::vec2(0.0f);
    handleRect->anchorMax = glm::vec2(1.0f);
    // Equal anchors on this axis leave the handle's length there to its sizeDelta.
    handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
}

void Slider::followPointer(const PointerEvent& event) {
  RectTransform* rect = object().getComponent<RectTransform>();
  glm::vec2 local;
  if (!interactable || !rect || !rect->screenPointToLocal(event.position, rect->eventCamera(), local)) return;
  const Rect r = rect->rect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const float length = vertical ? r.height : r.width;
  if (length <= 0.0f) return;
  // r.x is the left edge relative to the pivot: with width 200 and a central pivot it is -100, so
  // local.x = 50 gives t = 0.75, or 0.25 when reversed. A drag past either end is clamped in
  // setNormalizedValue.
  float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& event) { followPointer(event); }
void Slider::onDrag(const PointerEvent& event) { followPointer(event); }

}  // namespace pel
