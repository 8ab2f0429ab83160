// util_anmnCallBack: lets an animation on its screen object call back into
// the code.
//
// startAnmn(action) stores the action as m_Action (m_Action2 stays as it
// was) and shows the component's own screen object, which starts the
// object's animation; startAnmn2(action, action2) stores both. The
// animation's event keys call anmnEvent() and anmnEvent2() by name: each
// passes its line to the debug-log hook and calls m_Action / m_Action2 when
// one is stored. Actions are kept after being called, so every event calls
// them again, and the component never hides itself. Its screen-open hook and
// frame ticks do nothing.
#pragma once

#include <functional>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class util_anmnCallBack : public pel::Component {
 public:
  std::function<void()> m_Action;
  std::function<void()> m_Action2;

  static void describe(pel::TypeBuilder<util_anmnCallBack>& t);

  void startAnmn(std::function<void()> action);
  void startAnmn2(std::function<void()> action, std::function<void()> action2);
  // The animation's first and second event keys.
  void anmnEvent();
  void anmnEvent2();
};
