/*
 * Translates browser callbacks into WebEvents, queues them and wakes the frame loop. The queue
 * pointer and the wake function are shared by the whole file, since the callbacks are registered
 * without user data; attachHtml5Input() sets both before it registers anything. Apart from the
 * touch-supported flag, no input state changes here: that happens when the queue is applied.
 */
#include "app/web/html5_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/input/input.h"
#include "platform/log/log.h"

namespace pel::app {
namespace {
WebInputQueue* target = nullptr;
std::function<void()> wakeLoop;

void push(const WebEvent& event) {
  target->push(event);
  if (wakeLoop) wakeLoop();
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  WebEventKind kind = WebEventKind::TouchMove;
  switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      kind = WebEventKind::TouchStart;
      input().setTouchSupported(true);
      break;
    case EMSCRIPTEN_EVENT_TOUCHEND: kind = WebEventKind::TouchEnd; break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL: kind = WebEventKind::TouchCancel; break;
    default: break;
  }
  // The browser's list also holds fingers that did not change in this event. Queuing those too
  // would, for example, start the first finger again when a second one lands.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    if (!p.isChanged) continue;
    WebEvent event;
    event.kind = kind;
    event.finger = p.identifier;
    event.x = static_cast<double>(p.targetX);
    event.y = static_cast<double>(p.targetY);
    push(event);
  }
  return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebEvent event;
  event.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebEventKind::MouseDown
               : type == EMSCRIPTEN_EVENT_MOUSEUP ? WebEventKind::MouseUp
                                                  : WebEventKind::MouseMove;
  event.x = static_cast<double>(e->targetX);
  event.y = static_cast<double>(e->targetY);
  // Still in the DOM's numbering (1 middle, 2 right); the queue converts it when it applies the
  // event.
  event.button = e->button;
  push(event);
  return EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  const Key key = webKey(e->key);
  if (key == Key::Unknown) return EM_FALSE;
  // Auto-repeat is not queued, as the key already counts as held, but it is still consumed below,
  // so holding an arrow key does not scroll the page.
  if (!e->repeat) {
    WebEvent event;
    event.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? WebEventKind::KeyDown : WebEventKind::KeyUp;
    event.key = key;
    push(event);
  }
  return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  WebEvent event;
  // Once the window has lost the focus, key releases go elsewhere, so the queue must let go of
  // what is held.
  event.kind = WebEventKind::FocusLost;
  push(event);
  return EM_FALSE;
}
}  // namespace

bool attachHtml5Input(const std::string& canvasSelector, WebInputQueue& queue, std::function<void()> wake) {
  target = &queue;
  wakeLoop = std::move(wake);
  const char* canvas = canvasSelector.c_str();
  // The chain stops at the first callback refused, so the canvas callbacks after it are not tried.
  // The window callbacks below are registered in either case and do not affect the result.
  const bool ok = emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, onTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
                  emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, onTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
                  emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, onTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
                  emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, onTouch) == EMSCRIPTEN_RESULT_SUCCESS &&
                  emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, onMouse) == EMSCRIPTEN_RESULT_SUCCESS &&
                  emscripten_set_mousemove_callback(canvas, nullptr, EM_FALSE, onMouse) == EMSCRIPTEN_RESULT_SUCCESS;
  // Releases and keys count wherever the pointer or the focus is.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onBlur);
  if (!ok) log::error("app: the canvas " + canvasSelector + " takes no input callbacks");
  return ok;
}

}  // namespace pel::app

// Does nothing until attachHtml5Input() has set the queue. pushBack() queues on the WebInputQueue
// directly, not through push() above, so the frame loop has to be woken here, once for both
// events.
extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_back() {
  if (!pel::app::target) return;
  pel::app::target->pushBack();
  if (pel::app::wakeLoop) pel::app::wakeLoop();
}
