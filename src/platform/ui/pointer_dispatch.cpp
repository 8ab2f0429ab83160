/*
 * Keeps a table of pressed pointers, each with its event and the handlers chosen at the press, and
 * drives it from the input state once per frame. The mouse is handled first, then the touches,
 * then fingers that are no longer reported. Press adds an entry, move updates it and release takes
 * it out. Handlers are called with data held outside the table, so they may reset the dispatcher
 * while an event is being sent.
 */
#include "platform/ui/pointer_dispatch.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer_events.h"

namespace pel {
namespace {

// The ids of the components of interface H on the nearest object, from
// `from` up, that has at least one.
template <class H>
std::vector<std::uint64_t> handlersFrom(Object* from) {
  // An object whose matching components are all hidden or disabled does not stop the climb.
  for (Object* o = from; o; o = o->parent()) {
    std::vector<std::uint64_t> ids;
    for (const auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->isPendingDestroy()) ids.push_back(c->id());
    if (!ids.empty()) return ids;
  }
  return {};
}

template <class H, class F>
void send(const std::vector<std::uint64_t>& ids, F&& call) {
  for (std::uint64_t id : ids) {
    // Each id is looked up just before its call, since an earlier handler may have destroyed this
    // component. Whether it is enabled is not asked again.
    Component* c = componentById(id);
    if (!c || c->isDestroyed() || c->isPendingDestroy()) continue;
    if (auto* h = dynamic_cast<H*>(c)) call(*h);
  }
}

struct Pressed {
  PointerEvent event;
  std::vector<std::uint64_t> up, click, drag;
};

Object* objectUnder(const glm::vec2& point) {
  UiHit hit = raycastUi(point);
  return hit.graphic ? &hit.graphic->object() : nullptr;
}

// The ids in a list come from one object, so the first stands for them all.
Object* objectOf(const std::vector<std::uint64_t>& ids) {
  Component* c = ids.empty() ? nullptr : componentById(ids.front());
  return c ? &c->object() : nullptr;
}

class Dispatcher {
 public:
  void run() {
    if (doneThisFrame_) return;
    // Set before any handler runs, so a nested call from a handler returns at once.
    doneThisFrame_ = true;
    Engine::current().atEndOfFrame([this] { doneThisFrame_ = false; });

    Input& in = input();
    if (in.mouseButtonDown(0)) {
      press(-1, in.mousePosition());
    } else if (in.mouseButton(0)) {
      move(-1, in.mousePosition());
    } else if (pressed_.count(-1)) {
      // A button that is no longer held but reports no release this frame counts as canceled: "up"
      // without "click".
      release(-1, in.mousePosition(), !in.mouseButtonUp(0));
    }

    std::vector<int> seen;
    for (const Touch& t : in.touches()) {
      seen.push_back(t.fingerId);
      switch (t.phase) {
        case TouchPhase::Began:
          // A finger that begins again while still pressed first ends its old press as canceled,
          // so the old handlers hear "up" before the entry is replaced.
          if (pressed_.count(t.fingerId)) release(t.fingerId, t.position, true);
          press(t.fingerId, t.position);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          move(t.fingerId, t.position);
          break;
        case TouchPhase::Ended:
          release(t.fingerId, t.position, false);
          break;
        case TouchPhase::Canceled:
          release(t.fingerId, t.position, true);
          break;
      }
    }
    // Fingers that vanished without ending.
    std::vector<int> gone;
    // The ids are collected first because release erases from the map being walked. The mouse,
    // with its negative id, is left out.
    for (const auto& [id, p] : pressed_)
      if (id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
    for (int id : gone) release(id, pressed_[id].event.position, true);
  }

  // Pressed pointers are dropped without an "up". Clearing the flag lets the next run work even if
  // the end-of-frame callback has not come.
  void reset() {
    pressed_.clear();
    doneThisFrame_ = false;
  }

 private:
  void press(int pointer, const glm::vec2& at) {
    Object* hit = objectUnder(at);
    Pressed p;
    p.event = {pointer, at, at};
    if (hit) {
      p.up = handlersFrom<PointerUpHandler>(hit);
      p.click = handlersFrom<PointerClickHandler>(hit);
      p.drag = handlersFrom<DragHandler>(hit);
    }
    // A press on empty space is stored too, with empty lists, so dragging it onto an element later
    // sends nothing.
    pressed_[pointer] = p;
    if (hit) send<PointerDownHandler>(handlersFrom<PointerDownHandler>(hit), [&](auto& h) { h.onPointerDown(p.event); });
  }

  void move(int pointer, const glm::vec2& at) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end() || it->second.event.position == at) return;
    it->second.event.position = at;
    // A copy, so the ids and the event outlive the entry if a handler clears the table.
    const Pressed p = it->second;
    send<DragHandler>(p.drag, [&](auto& h) { h.onDrag(p.event); });
  }

  void release(int pointer, glm::vec2 at, bool canceled) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    Pressed p = std::move(it->second);
    pressed_.erase(it);
    p.event.position = at;
    send<PointerUpHandler>(p.up, [&](auto& h) { h.onPointerUp(p.event); });
    if (canceled || p.click.empty()) return;
    Object* clicked = objectOf(p.click);
    // Tested after "up" was sent, so anything those handlers hid or moved already counts.
    Object* under = objectUnder(at);
    // Compares click objects, not graphics: pressing a button's label and releasing on its
    // background still clicks when both lead to the same handler object.
    if (!clicked || !under || objectOf(handlersFrom<PointerClickHandler>(under)) != clicked) return;
    send<PointerClickHandler>(p.click, [&](auto& h) { h.onPointerClick(p.event); });
  }

  bool doneThisFrame_ = false;
  std::map<int, Pressed> pressed_;
};

Dispatcher& dispatcher() {
  static Dispatcher d;
  return d;
}
}  // namespace

void dispatchPointerEvents() {
  if (Engine::exists()) dispatcher().run();
}

void resetPointerDispatch() { dispatcher().reset(); }

}  // namespace pel
