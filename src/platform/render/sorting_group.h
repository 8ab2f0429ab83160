// SortingGroup: makes the renderers of its object and its descendants draw
// as one unit in a camera's order.
//
// A camera sorts the units at one level (renderers and sorting groups that
// are not inside a further group) by sorting order, then the farther first
// along its view (a group by its object's position), then layout order; a
// group's renderers are drawn together at the group's place, sorted among
// themselves the same way. Groups nest. Sprite masks act only on renderers
// of their own nearest sorting group (sprite_mask.h). Layout field:
// "sortingOrder".
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class Object;

class SortingGroup : public Component {
 public:
  int sortingOrder = 0;

  // The nearest enabled sorting group on `object` or an ancestor, or null.
  static SortingGroup* of(const Object& object);

  static void describe(TypeBuilder<SortingGroup>& t) { t.field("sortingOrder", &SortingGroup::sortingOrder); }
};

}  // namespace pel
