// EvenRow: keeps a row of elements evenly spaced and centred, whichever of
// them are shown.
//
// On an element that stays shown while the row does (hidden objects get no
// frame ticks). Items are the row's elements in order, Spacing the distance
// between the centres of neighbours in canvas units. When created, when its
// screen opens and on every frame tick, the shown items (in Items' order)
// get x positions (anchoredPosition.x) spaced by Spacing around 0, so a
// hidden item leaves no hole; hidden items keep theirs. Two items of which
// one is shown at a time (a button and its other state) share a place.
#pragma once

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class EvenRow : public Component {
 public:
  std::vector<Object*> Items;
  float Spacing = 100.0f;

  static void describe(TypeBuilder<EvenRow>& t);

  void onCreated() override { arrange(); }
  void onScreenOpen() override { arrange(); }
  void onFrame() override { arrange(); }

 private:
  void arrange();
};

}  // namespace pel
