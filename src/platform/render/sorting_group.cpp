/*
 * Walks from the object up through its parents, passing over groups that are disabled or about to
 * be destroyed.
 */
#include "platform/render/sorting_group.h"

#include "platform/runtime/object.h"

namespace pel {

SortingGroup* SortingGroup::of(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* group = dynamic_cast<SortingGroup*>(c.get()); group && group->enabled() && !c->isPendingDestroy())
        return group;
  return nullptr;
}

}  // namespace pel
