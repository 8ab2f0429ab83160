/*
 * Matches the deployment's two sibling names to the panel's buttons and labels by index, then
 * shows the opener if either name is set.
 */
#include "screens/gallery/sibling_apps.h"

#include <string>

#include "deployment/deployment.h"
#include "platform/runtime/object.h"

void SiblingApps::describe(pel::TypeBuilder<SiblingApps>& t) {
  t.field("Opener", &SiblingApps::Opener).field("Apps", &SiblingApps::Apps).field("Labels", &SiblingApps::Labels);
}

void SiblingApps::onCreated() {
  const pel::StoreLinks& links = pel::deployment().storeLinks;
  const std::string names[] = {links.siblingName, links.sibling2Name};
  bool any = false;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const bool named = !names[i].empty();
    any = any || named;
    // Shorter lists and null entries are skipped, but a named sibling still counts towards showing
    // Opener.
    if (i < Apps.size() && Apps[i]) Apps[i]->setActive(named);
    if (i < Labels.size() && Labels[i] && named) Labels[i]->text = names[i];
  }
  if (Opener) Opener->setActive(any);
}
