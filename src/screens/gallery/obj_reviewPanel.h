// obj_reviewPanel: the review prompt, shown once per install on the sixth
// picture choice of the gallery.
//
// showKetteiPanel() shows the panel's own screen object. onOK() passes "onOK"
// to the debug-log hook, hides the panel and opens the review prompt's link
// (a deployment value read when the component is made); onCancel() passes
// "onCancel" and hides the panel. Its screen-open hook and frame ticks do
// nothing.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_reviewPanel : public pel::Component {
 public:
  obj_reviewPanel();

  // This app's store entry in the store app's own scheme.
  const std::string m_reviewUrl;

  static void describe(pel::TypeBuilder<obj_reviewPanel>& t);

  void showKetteiPanel();
  void onOK();
  void onCancel();
};
