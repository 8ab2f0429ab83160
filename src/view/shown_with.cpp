/*
 * Polls the leader's visibility in the hierarchy and copies it to each non-null follower.
 */
#include "view/shown_with.h"

#include "platform/runtime/object.h"
#include "view/view_log.h"

namespace pel {

void ShownWith::describe(TypeBuilder<ShownWith>& t) {
  t.field("Leader", &ShownWith::Leader).field("Followers", &ShownWith::Followers);
}

void ShownWith::onScreenOpen() {
  if (!Leader) log::error(view_log::kShownWithoutLeader, object().path());
  // Applies the state at once, so followers need not wait for a tick.
  onFrame();
}

void ShownWith::onFrame() {
  if (!Leader) return;
  const bool shown = Leader->activeInHierarchy();
  for (Object* follower : Followers)
    if (follower) follower->setActive(shown);
}

}  // namespace pel
