/*
 * Wires the relay's press and release entries to a coroutine that repeats the camera step. The two
 * sides meet in isPressDown, which a release clears and the coroutine reads after each step, and
 * in timerCount_, which tells a coroutine that a newer press has replaced it.
 */
#include "view/util_MouseDown.h"

#include "platform/runtime/object.h"
#include "view/view_log.h"

void util_MouseDown::describe(pel::TypeBuilder<util_MouseDown>& t) {
  t.field("m_btnType", &util_MouseDown::m_btnType)
      .field("m_CameraZoom", &util_MouseDown::m_CameraZoom)
      .field("_pointerRelay", &util_MouseDown::_pointerRelay)
      .op("PointerDown", &util_MouseDown::PointerDown)
      .op("PointerUp", &util_MouseDown::PointerUp);
}

void util_MouseDown::onCreated() {
  if (!_pointerRelay) {
    pel::log::error(pel::view_log::kMouseDownWithoutRelay, object().path());
    return;
  }
  // The entries find this component by id, so a relay that outlives it
  // calls nothing.
  const std::uint64_t self = id();
  auto alive = [self] { return dynamic_cast<util_MouseDown*>(pel::componentById(self)); };
  _pointerRelay->addEntry(pel::PointerRelay::Event::PointerDown, [alive] {
    if (util_MouseDown* m = alive()) m->PointerDown();
  });
  _pointerRelay->addEntry(pel::PointerRelay::Event::PointerUp, [alive] {
    if (util_MouseDown* m = alive()) m->isPressDown = false;
  });
}

void util_MouseDown::PointerDown() {
  ++timerCount_;  // stops the running timer
  PressTask = startTask(TimeForPointerDown());
}

void util_MouseDown::PointerUp() { isPressDown = false; }

pel::Task util_MouseDown::TimeForPointerDown() {
  const int mine = timerCount_;
  isPressDown = true;
  while (true) {
    co_await pel::Seconds{PressTime};
    // This check comes before the step because a new press sets isPressDown again, so that flag
    // alone would leave the old timer stepping beside the new one.
    if (mine != timerCount_) co_return;
    if (m_CameraZoom) m_CameraZoom->onIdouBtn(m_btnType);
    if (!isPressDown) co_return;
  }
}
