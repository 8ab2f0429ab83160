/*
 * Carries browser input to the app's queue. Pointer events are measured against the canvas in the
 * page's script, which calls pelloria_web_pointer; key and blur events come through Emscripten's
 * callbacks. Each route builds a WebEvent and ends in push(), which translates it, queues the
 * result and wakes the frame loop. The queue and the wake function are shared by the whole file
 * and set by attachHtml5Input().
 */
#include "app/web/html5_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/web/web_input.h"
#include "app/web/web_log.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

namespace pel::app {
namespace {
// Not owned. It is null until attachHtml5Input() runs, and push() drops events that arrive
// earlier, as the exported functions can be called from the page at any time.
InputQueue* target = nullptr;
std::function<void()> wakeLoop;

void push(const WebEvent& event) {
  if (!target) return;
  // An event that translates to nothing is not queued, yet the loop is still woken.
  if (const auto translated = translateWebEvent(event)) target->push(*translated);
  if (wakeLoop) wakeLoop();
}

// clang-format off
// 1 when the canvas listens; 0 when there is no such canvas or no Pointer
// Events. Kinds and types are WebEventKind's and WebPointerType's order.
EM_JS(int, pelloriaListenPointers, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas || !window.PointerEvent) return 0;
  const kinds = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};
  const types = {mouse: 0, touch: 1, pen: 2};
  // PointerEvent.buttons bits and the MouseEvent.button each stands for.
  const bits = [[1, 0], [2, 2], [4, 1]];
  let mouseButtons = 0;
  const send = (kind, e, rect, button) => Module._pelloria_web_pointer(kind, e.pointerType in types ? types[e.pointerType] : 1, e.pointerId,
    e.clientX - rect.left, e.clientY - rect.top, rect.width, rect.height, button);
  const moves = (e, rect) => {
    const samples = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    if (samples.length === 0) send(1, e, rect, 0);
    else for (let i = 0; i < samples.length; ++i) send(1, samples[i], rect, 0);
  };
  const listener = (e) => {
    const rect = canvas.getBoundingClientRect();
    const kind = kinds[e.type];
    if (e.pointerType !== "mouse") {
      // Touch and pen events keep their own kind and always send button 0. They return before the
      // button comparison, so mouseButtons follows the mouse alone.
      if (kind === 1) moves(e, rect);
      else send(kind, e, rect, 0);
      return;
    }
    // The mouse: its motion, then each button that changed.
    if (kind === 1) moves(e, rect);
    const now = kind === 3 ? 0 : e.buttons;
    for (let i = 0; i < bits.length; ++i) {
      // Compares button states because browsers report a second button as a pointermove. With the
      // left held, buttons goes from 1 to 3 when the right is pressed: bit 2 is new, so one press
      // with button 2 is sent, and bit 1 sends nothing. A cancel counts as no buttons, which
      // releases each one held.
      const bit = bits[i][0];
      if ((now & bit) && !(mouseButtons & bit)) send(0, e, rect, bits[i][1]);
      else if (!(now & bit) && (mouseButtons & bit)) send(2, e, rect, bits[i][1]);
    }
    mouseButtons = now;
    if (kind === 0 && now !== 0) canvas.setPointerCapture(e.pointerId);
  };
  Object.keys(kinds).forEach((type) => canvas.addEventListener(type, listener));
  return 1;
});
// clang-format on

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  // Combinations with Ctrl, Alt or Meta are left to the browser.
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  const Key key = webKey(e->key);
  if (key == Key::Unknown) return EM_FALSE;
  // A repeat is not queued, but it still returns EM_TRUE, which prevents the browser's default
  // action; holding a key the app uses therefore does not set that action off.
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
  event.kind = WebEventKind::FocusLost;
  push(event);
  return EM_FALSE;
}
}  // namespace

bool attachHtml5Input(const std::string& canvasSelector, InputQueue& queue, std::function<void()> wake) {
  // Both are set before the listeners are registered, so the first event already finds its queue.
  target = &queue;
  wakeLoop = std::move(wake);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onBlur);
  // The key and blur listeners stay registered even when the canvas cannot listen and the result
  // is false.
  const bool ok = pelloriaListenPointers(canvasSelector.c_str()) != 0;
  if (!ok) log::error(web_log::kNoPointerEvents, canvasSelector);
  return ok;
}

}  // namespace pel::app

// One Pointer Event (or one of its coalesced samples) of the canvas: kind and
// pointer type as WebEventKind and WebPointerType number them, CSS pixels
// from the canvas's top-left and the canvas's CSS size, MouseEvent.button.
extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_pointer(int kind, int type, int id, double x, double y, double width,
                                                          double height, int button) {
  using namespace pel::app;
  WebEvent event;
  event.kind = static_cast<WebEventKind>(kind);
  event.pointer = static_cast<WebPointerType>(type);
  event.pointerId = id;
  event.x = x;
  event.y = y;
  event.width = width;
  event.height = height;
  event.button = button;
  // A pen counts as touch here. The flag is set before the press is pushed, and nothing in these
  // listeners clears it again.
  if (event.pointer != WebPointerType::Mouse && event.kind == WebEventKind::PointerDown)
    pel::input().setTouchSupported(true);
  push(event);
}

extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_back() {
  using namespace pel::app;
  WebEvent event;
  // Going back has no release of its own, so press and release are pushed together; with the press
  // alone Escape would stay held.
  for (WebEventKind kind : {WebEventKind::KeyDown, WebEventKind::KeyUp}) {
    event.kind = kind;
    event.key = pel::Key::Escape;
    push(event);
  }
}
