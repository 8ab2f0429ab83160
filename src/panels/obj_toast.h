// obj_toast: a short note that confirms what just happened ("Saved",
// "Shared"), shown over the screen and gone by itself.
//
// On the toast's own screen object (hidden in the layout). show(text) puts
// `text` into m_text and shows the object; it hides itself m_seconds of
// clock time later (a newer show starts the time again). It never takes
// the pointer: its graphics should not be raycast targets.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Text;
}

class obj_toast : public pel::Component {
 public:
  pel::Text* m_text = nullptr;
  float m_seconds = 2.0f;

  static void describe(pel::TypeBuilder<obj_toast>& t);

  void show(const std::string& text);
  void onFrame() override;

 private:
  double shownAt_ = 0.0;
};
