/*
 * Shows and hides one promotion panel by switching its own object active, and sends each of its
 * two link buttons to a store page. The links are copied from the deployment values in the
 * constructor, so later changes there do not reach an existing panel.
 */
#include "screens/gallery/obj_adPanel.h"

#include "deployment/deployment.h"
#include "platform/runtime/object.h"
#include "state/util.h"

obj_adPanel::obj_adPanel()
    : APP_URL_ANDROID(pel::deployment().storeLinks.siblingAndroid),
      APP_URL_IOS(pel::deployment().storeLinks.siblingIos),
      APP_URL_ANDROID2(pel::deployment().storeLinks.sibling2Android),
      APP_URL_IOS2(pel::deployment().storeLinks.sibling2Ios) {}

void obj_adPanel::describe(pel::TypeBuilder<obj_adPanel>& t) {
  t.op("openPanl", &obj_adPanel::openPanl)
      .op("hidePanl", &obj_adPanel::hidePanl)
      .op("onAppLing1", &obj_adPanel::onAppLing1)
      .op("onAppLing2", &obj_adPanel::onAppLing2);
}

void obj_adPanel::openPanl() { object().setActive(true); }

void obj_adPanel::hidePanl() { object().setActive(false); }

// The panel closes without looking at whether the link opened.
void obj_adPanel::onAppLing1() {
  util::showAppXLog("onAppLing");
  util::OpenLink(APP_URL_ANDROID);
  hidePanl();
}

void obj_adPanel::onAppLing2() {
  util::showAppXLog("onAppLing2");
  util::OpenLink(APP_URL_ANDROID2);
  hidePanl();
}
