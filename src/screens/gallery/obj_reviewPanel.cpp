/*
 * Shows the review prompt on request and closes it on either answer; only OK goes on to open the
 * link, which was read once in the constructor.
 */
#include "screens/gallery/obj_reviewPanel.h"

#include "deployment/deployment.h"
#include "platform/runtime/object.h"
#include "state/util.h"

obj_reviewPanel::obj_reviewPanel() : m_reviewUrl(pel::deployment().storeLinks.reviewPrompt) {}

void obj_reviewPanel::describe(pel::TypeBuilder<obj_reviewPanel>& t) {
  t.op("showKetteiPanel", &obj_reviewPanel::showKetteiPanel)
      .op("onOK", &obj_reviewPanel::onOK)
      .op("onCancel", &obj_reviewPanel::onCancel);
}

void obj_reviewPanel::showKetteiPanel() { object().setActive(true); }

void obj_reviewPanel::onOK() {
  util::showAppXLog("onOK");
  // Hides the prompt before the link is opened, so it is already closed when the user comes back.
  object().setActive(false);
  util::OpenLink(m_reviewUrl);
}

void obj_reviewPanel::onCancel() {
  util::showAppXLog("onCancel");
  object().setActive(false);
}
