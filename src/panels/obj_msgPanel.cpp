/*
 * Shows and hides a message by switching the panel's own object.
 */
#include "panels/obj_msgPanel.h"

#include "platform/runtime/object.h"
#include "platform/ui/text.h"

void obj_msgPanel::describe(pel::TypeBuilder<obj_msgPanel>& t) {
  t.field("m_expText", &obj_msgPanel::m_expText)
      .op("openPanl", &obj_msgPanel::openPanl)
      .op("hidePanl", &obj_msgPanel::hidePanl);
}

// The text is set before activation; without a text field the panel still opens.
void obj_msgPanel::openPanl(const std::string& msgText) {
  if (m_expText) m_expText->text = msgText;
  object().setActive(true);
}

void obj_msgPanel::hidePanl() { object().setActive(false); }
