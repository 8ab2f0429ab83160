// SiblingApps: fills the "More apps" panel from the deployment's sibling
// apps, or leaves it out.
//
// When created: each of Apps (the panel's buttons of the first and the
// second sibling app) is shown only when that sibling has a name in the
// deployment values (StoreLinks::siblingName, sibling2Name), and its label
// in Labels reads that name; Opener (the button that opens the panel) is
// shown only when at least one sibling has a name.
#pragma once

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/text.h"

class SiblingApps : public pel::Component {
 public:
  pel::Object* Opener = nullptr;
  std::vector<pel::Object*> Apps;
  std::vector<pel::Text*> Labels;

  static void describe(pel::TypeBuilder<SiblingApps>& t);

  void onCreated() override;
};
