// util_MouseDown: press-and-hold repeat for one arrow button of the edit
// view; it steps CameraZoom in its direction while the button is held.
//
// When created it appends two entries to _pointerRelay's list: pointer-down
// calls PointerDown(), pointer-up clears isPressDown (as PointerUp()).
// PointerDown() stops the running repeat timer, if any, and starts a new one
// (TimeForPointerDown), kept in PressTask. The timer sets isPressDown, then
// repeats: wait PressTime (0.1 s); m_CameraZoom.onIdouBtn(m_btnType); end when
// isPressDown is false. So the first step comes 0.1 s after the press, one
// more every 0.1 s while held, and exactly one more after the release; a
// tap shorter than 0.1 s gives one step. A stopped timer ends at its next
// wake-up without stepping. Without a relay it is an error line when created.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/task.h"
#include "platform/ui/pointer_relay.h"
#include "view/camera_zoom.h"

class util_MouseDown : public pel::Component {
 public:
  static constexpr int BtnType_UP = 1;
  static constexpr int BtnType_DOWN = 2;
  static constexpr int BtnType_RIGHT = 3;
  static constexpr int BtnType_LEFT = 4;

  int m_btnType = 0;
  CameraZoom* m_CameraZoom = nullptr;
  pel::PointerRelay* _pointerRelay = nullptr;
  pel::TaskRef PressTask;
  bool isPressDown = false;
  static constexpr float PressTime = 0.1f;

  static void describe(pel::TypeBuilder<util_MouseDown>& t);

  void onCreated() override;

  void PointerDown();
  void PointerUp();
  pel::Task TimeForPointerDown();

 private:
  // Counts the timers started; a timer whose number is not the latest has
  // been stopped.
  int timerCount_ = 0;
};
