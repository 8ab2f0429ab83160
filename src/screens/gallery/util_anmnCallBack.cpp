/*
 * Holds up to two callbacks and runs them when the object's animation reaches its event keys. A
 * start method stores the callbacks and activates the object; the events then arrive by the names
 * listed in describe.
 */
#include "screens/gallery/util_anmnCallBack.h"

#include "platform/runtime/object.h"
#include "state/util.h"

void util_anmnCallBack::describe(pel::TypeBuilder<util_anmnCallBack>& t) {
  t.op("anmnEvent", &util_anmnCallBack::anmnEvent).op("anmnEvent2", &util_anmnCallBack::anmnEvent2);
}

void util_anmnCallBack::startAnmn(std::function<void()> action) {
  // Stored before the object is shown, so an early event finds this action, not the previous one.
  m_Action = std::move(action);
  object().setActive(true);
}

void util_anmnCallBack::startAnmn2(std::function<void()> action, std::function<void()> action2) {
  m_Action = std::move(action);
  m_Action2 = std::move(action2);
  object().setActive(true);
}

void util_anmnCallBack::anmnEvent() {
  util::showAppXLog("util_anmnCallBack anmnEvent");
  // A copy, so an action that stores a new one does not end its own call.
  if (const std::function<void()> action = m_Action) action();
}

void util_anmnCallBack::anmnEvent2() {
  util::showAppXLog("util_anmnCallBack anmnEvent2");
  if (const std::function<void()> action = m_Action2) action();
}
