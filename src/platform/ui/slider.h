// Slider: a value in a range, set by code or by dragging along the slider.
//
// The value always lies in [minValue, maxValue] (whole numbers only when
// wholeNumbers is on): setValue clamps, and tells the listeners only when
// the stored value really changes. The layout's "value" is taken as it
// stands and clamped without notice when the slider is created.
//
// Listeners: the layout's onValueChanged bindings run first, in order; a
// binding with its own argument gets it, one whose operation takes a slider
// (or any component) gets this slider, any other gets the new value as a
// float. Code listeners added with addListener get the value, after the
// bindings.
//
// Pointer: a press on the slider (any hit graphic on it or its children)
// and every drag move set the value from the pointer's place along the
// slider's own rectangle, in `direction`. fillRect and handleRect, when set,
// follow the value: the fill's anchors span the part up to the value, the
// handle's anchors sit at it.
#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/pointer_events.h"
#include "platform/runtime/enum_values.h"

namespace pel {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
template <>
struct EnumValues<SliderDirection> {
  static constexpr SliderDirection all[] = {SliderDirection::LeftToRight, SliderDirection::RightToLeft, SliderDirection::BottomToTop, SliderDirection::TopToBottom};
};

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  std::vector<Binding> onValueChanged;

  static void describe(TypeBuilder<Slider>& t);
  void onCreated() override;

  float value() const { return value_; }
  // Clamps `value` into the range and, when the stored value changes,
  // stores it and tells the listeners.
  void setValue(float value);
  // The same without telling anyone.
  void setValueWithoutNotify(float value);
  // The value as a fraction 0..1 of the range.
  float normalizedValue() const;
  void setNormalizedValue(float fraction);
  // Replaces the range; the value is clamped into it (and told when it moved).
  void setRange(float minValue, float maxValue);

  int addListener(std::function<void(float)> listener);
  void removeListener(int id);

  void onPointerDown(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;

 private:
  float clamped(float value) const;
  bool store(float value);
  void notify();
  void updateVisuals();
  void followPointer(const PointerEvent& event);

  struct Listener {
    int id;
    std::function<void(float)> call;
  };
  float value_ = 0.0f;
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace pel
