// obj_msgPanel: the message panel, the one place where a flow shows a text
// to the user ("Failed to save data", "Preparing for ads").
//
// openPanl(msgText) sets the message line (m_expText, a layout setting) and
// shows the panel's own screen object; it replaces the message even when the
// panel is already shown. hidePanl() (the close button) hides it. Its
// screen-open hook and frame ticks do nothing.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Text;
}

class obj_msgPanel : public pel::Component {
 public:
  pel::Text* m_expText = nullptr;

  static void describe(pel::TypeBuilder<obj_msgPanel>& t);

  void openPanl(const std::string& msgText);
  void hidePanl();
};
