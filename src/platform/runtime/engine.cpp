/*
 * Drives one open screen frame by frame: component hooks, delayed calls, coroutine tasks, render
 * passes and deferred destruction. Hooks and operations can call back into the engine while it
 * walks its lists, so the walks use copies, moved-out batches or component ids that are looked up
 * again before use. A screen change goes through replaceScene, which tears down the old screen
 * before the new one's hooks run. The destroy overloads only queue, leaving the deletion to
 * destroyPending near the end of runFrame.
 */
#include "platform/runtime/engine.h"

#include <algorithm>

#include "platform/log/assert.h"
#include "platform/log/log.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/resources.h"

namespace pel {
namespace {
Engine* running = nullptr;

// Merges several lambdas into one callable, so std::visit picks the one that matches the held wait
// type. A new wait type without a lambda in resumeOne fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

// Engines nest: each remembers the one that was running and its destructor puts that one back, so
// they have to end in the reverse order of their making.
Engine::Engine() : previous_(running) { running = this; }

Engine::~Engine() {
  // `running` still points here during the teardown, so destroyed hooks can use Engine::current().
  // The app's tasks survive tearDown and are destroyed just below.
  if (scene_) tearDown(*scene_);
  scene_.reset();
  for (auto& t : tasks_) t.handle.destroy();
  tasks_.clear();
  running = previous_;
}

Engine& Engine::current() {
  PEL_ASSERT(running, "Engine::current() needs a running engine; check Engine::exists() first");
  return *running;
}
bool Engine::exists() { return running != nullptr; }

void Engine::loadScene(const std::string& name) {
  // A second request before the next frame replaces the first. Clearing the held flag makes
  // nextFrameDue ask for a frame at once, even if the earlier request was held.
  pendingLoad_ = name;
  pendingLoadHeld_ = false;
}

bool Engine::openSceneNow(const std::string& name) {
  // The new screen is built before the old one is touched, so a failed build leaves the current
  // screen running.
  auto next = buildScene(name);
  // Prepared resources that neither the layout nor the components' start
  // took are not kept.
  if (!next) {
    Resources::dropPrefetched();
    return false;
  }
  replaceScene(std::move(next));
  Resources::dropPrefetched();
  return true;
}

void Engine::openScene(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene)); }

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  pendingLoadHeld_ = sceneGate_ && !sceneGate_(*pendingLoad_);
  if (pendingLoadHeld_) return;
  // The request is cleared before the screen opens. A created hook that calls loadScene then
  // leaves a new request for the next frame, which a later reset would wipe out.
  std::string name = std::move(*pendingLoad_);
  pendingLoad_.reset();
  openSceneNow(name);
}

void Engine::tearDown(Scene& scene) {
  for (Component* c : scene.allComponents()) {
    if (!c->destroyed_ && c->created_) {
      // Set before the hook runs, so that a destruction reached from inside the hook does not call
      // it a second time.
      c->destroyed_ = true;
      c->onDestroyed();
    }
  }
  // The app's own tasks (no owner object) outlive the screen.
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->owner == kAppTaskOwner) {
      ++it;
      continue;
    }
    // The status is reached through the promise, which dies with the coroutine, so the state has
    // to be written before destroy().
    it->handle.promise().status->state = TaskState::Aborted;
    it->handle.destroy();
    it = tasks_.erase(it);
  }
  delayed_.clear();
  objectsToDestroy_.clear();
  componentsToDestroy_.clear();
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
  if (scene_) tearDown(*scene_);
  scene_.reset();
  scene_ = std::move(next);
  // Counted before the hooks run, so the new screen's hooks already see the new number.
  ++scenesOpened_;
  runCreatedAndOpen(scene_->allComponents());
}

// Works in two passes, so every created hook in the list has run before the first open hook. A
// component that is hidden or disabled stays unopened, and tick opens it later. The flags are set
// before each hook, which keeps a nested call from repeating it.
void Engine::runCreatedAndOpen(const std::vector<Component*>& components) {
  for (Component* c : components) {
    if (c->created_ || c->destroyed_) continue;
    c->created_ = true;
    c->onCreated();
  }
  for (Component* c : components) {
    if (c->opened_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    c->opened_ = true;
    c->onScreenOpen();
  }
}

void Engine::adopt(Component& component) { runCreatedAndOpen({&component}); }

void Engine::adoptTree(Object& object) {
  std::vector<Component*> all;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components()) all.push_back(c.get());
    // Children are pushed in reverse so that the first is popped first. For A with children B and
    // C, and D under B, the order is A, B, D, C.
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  runCreatedAndOpen(all);
}

void Engine::runFrame(double deltaSeconds) {
  delta_ = deltaSeconds;
  time_ += deltaSeconds;
  // Requests made up to now asked for this frame. Those made from here on count towards the next
  // one.
  requestedDue_ = kNever;
  applyPendingLoad();
  if (inputPoll_) inputPoll_();
  tick();
  runDelayedCalls();
  resumeTasks(false);
  // Passes run from a copy, so a pass can add or remove passes; the change shows in the next
  // frame.
  auto passes = renderPasses_;
  for (auto& p : passes) p.pass();
  resumeTasks(true);
  // Moved out first, so a hook registered by one of these hooks waits for the next frame.
  auto hooks = std::move(endOfFrameHooks_);
  endOfFrameHooks_.clear();
  for (auto& h : hooks) h();
  destroyPending();
  ++frame_;
}

void Engine::tick() {
  if (!scene_) return;
  // Components added during the ticks wait for the next frame.
  const std::vector<Component*> components = scene_->allComponents();
  // Ids replace the pointers because a tick can delete components or open another screen. A lookup
  // of a deleted component gives null, where the old pointer would dangle.
  std::vector<std::uint64_t> ids;
  ids.reserve(components.size());
  for (Component* c : components) ids.push_back(c->id());
  for (std::uint64_t id : ids) {
    Component* c = componentById(id);
    if (!c || c->destroyed_ || !c->created_ || !c->isActiveAndEnabled()) continue;
    if (!c->opened_) {
      c->opened_ = true;
      c->onScreenOpen();
      // The open hook may have removed, hidden or disabled its own component, so both are checked
      // again before the tick.
      if (!componentById(id) || !c->isActiveAndEnabled()) continue;
    }
    c->onFrame();
  }
}

void Engine::invokeLater(Component& component, const std::string& operation, float seconds) {
  // A negative delay counts as zero. Such a call made during a tick runs in the same frame, since
  // delayed calls follow the ticks.
  delayed_.push_back({component.id(), operation, time_ + std::max(0.0f, seconds), delayedOrder_++});
}

void Engine::cancelInvoke(Component& component, const std::string& operation) {
  std::erase_if(delayed_, [&](const DelayedCall& d) {
    return d.component == component.id() && (operation.empty() || d.operation == operation);
  });
}

void Engine::runDelayedCalls() {
  // Due calls are taken out before any runs, because an operation may add to delayed_. With calls
  // due at 1.2 and 1.1 and the clock at 1.25, the 1.1 call runs first; equal times keep the order
  // of asking.
  std::vector<DelayedCall> due;
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (clockReached(time_, it->due)) {
      due.push_back(std::move(*it));
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const DelayedCall& d : due) {
    Component* c = componentById(d.component);
    // A call to a component that is going away is dropped.
    if (!c || c->destroyed_ || c->pendingDestroy_ || c->object().isPendingDestroy()) continue;
    Registry::invoke(*c, d.operation);
  }
}

TaskRef Engine::startTask(Task task, std::uint64_t ownerObjectId) {
  Task::Handle handle = task.release();
  if (!handle) return {};
  auto& promise = handle.promise();
  promise.owner = ownerObjectId;
  // Taken before the first resume, because a task that finishes without waiting is destroyed
  // below, promise included, and never enters tasks_.
  TaskRef ref(promise.status);
  // Run at once up to the first wait.
  handle.resume();
  if (handle.done()) {
    handle.destroy();
    return ref;
  }
  tasks_.push_back({ownerObjectId, handle});
  return ref;
}

TaskRef Engine::startAppTask(Task task) { return startTask(std::move(task), kAppTaskOwner); }

int Engine::runningTaskCount() const { return static_cast<int>(tasks_.size()); }

// A timed wait counts with its end, any other wait as now. At time 5.0, a call due at 5.4 and a
// wait until 5.2 give 5.2; a task waiting for a frame gives 5.0. The final max lifts overdue times
// to the present.
double Engine::nextFrameDue() const {
  if (pendingLoad_ && !pendingLoadHeld_) return time_;
  double due = requestedDue_;
  for (const DelayedCall& d : delayed_) due = std::min(due, d.due);
  for (const RunningTask& t : tasks_) {
    if (!t.handle) continue;
    const auto* timed = std::get_if<task_detail::WaitTime>(&t.handle.promise().wait);
    due = std::min(due, timed ? timed->until : time_);
  }
  return std::max(due, time_);
}

bool Engine::resumeOne(RunningTask& task, bool endOfFrame) {
  auto& promise = task.handle.promise();
  // A wait holding frame 7 is ready once frame_ is 8. A predicate wait without a function is ready
  // at once, and only WaitEnd answers to the end-of-frame pass.
  bool ready = std::visit(
      Overloaded{[&](std::monostate) { return !endOfFrame; },
                 [&](const task_detail::WaitFrame& w) { return !endOfFrame && frame_ > w.frame; },
                 [&](const task_detail::WaitTime& w) { return !endOfFrame && clockReached(time_, w.until); },
                 [&](const task_detail::WaitEnd&) { return endOfFrame; },
                 [&](const task_detail::WaitPredicate& w) { return !endOfFrame && (!w.ready || w.ready()); }},
      promise.wait);
  if (!ready) return false;
  // Cleared before resuming, because the coroutine stores its next wait while it runs and a later
  // reset would erase it.
  promise.wait = std::monostate{};
  task.handle.resume();
  return true;
}

void Engine::resumeTasks(bool endOfFrame) {
  // Tasks started while resuming wait for the next step.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    // Copied because a resumed task may start others, and growing tasks_ can move its elements.
    // Finished tasks are erased only after this loop, which keeps the indexes steady.
    RunningTask task = tasks_[i];
    if (!task.handle) continue;
    resumeOne(task, endOfFrame);
  }
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->handle && it->handle.done()) {
      it->handle.destroy();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

void Engine::dropOwnedBy(std::uint64_t objectId) {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->owner == objectId) {
      it->handle.promise().status->state = TaskState::Aborted;
      it->handle.destroy();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

void Engine::destroy(Object* object) {
  // The flag keeps an object from being queued, and so deleted, twice.
  if (!object || object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  objectsToDestroy_.push_back(object);
}

void Engine::destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  componentsToDestroy_.push_back(component);
}

void Engine::finishDestroy(Component& c) {
  std::erase_if(delayed_, [&](const DelayedCall& d) { return d.component == c.id(); });
  if (!c.destroyed_ && c.created_) {
    c.destroyed_ = true;
    c.onDestroyed();
  }
  c.destroyed_ = true;
}

void Engine::collectDestroyed(Object& object, std::vector<Component*>& out) {
  for (const auto& c : object.components()) out.push_back(c.get());
  for (const auto& child : object.children()) collectDestroyed(*child, out);
}

void Engine::destroyPending() {
  // Destroyed hooks may ask for more destruction, so this repeats until both lists are empty.
  // Components go before objects because removing one needs its object alive.
  while (!componentsToDestroy_.empty() || !objectsToDestroy_.empty()) {
    auto components = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (Component* c : components) {
      finishDestroy(*c);
      c->object().removeComponent(c);
    }
    auto objects = std::move(objectsToDestroy_);
    objectsToDestroy_.clear();
    for (Object* o : objects) {
      // All hooks of the subtree run, parents before children, before any part of it is deleted.
      // Its tasks are dropped next, while the objects still exist.
      std::vector<Component*> doomed;
      collectDestroyed(*o, doomed);
      for (Component* c : doomed) finishDestroy(*c);
      std::vector<Object*> stack{o};
      while (!stack.empty()) {
        Object* cur = stack.back();
        stack.pop_back();
        dropOwnedBy(cur->id());
        for (const auto& child : cur->children()) stack.push_back(child.get());
      }
      if (Object* parent = o->parent()) {
        auto& siblings = parent->children_;
        std::erase_if(siblings, [&](auto& s) { return s.get() == o; });
      } else if (o->scene()) {
        o->scene()->detachRoot(o);  // the returned owner deletes it
      }
    }
  }
}

Component* Engine::findComponent(std::uint64_t id) const { return componentById(id); }

int Engine::addRenderPass(int order, std::function<void()> pass) {
  int id = nextPassId_++;
  renderPasses_.push_back({id, order, std::move(pass)});
  // The stable sort keeps passes of equal order as added: a new pass of order 0 joining 0 and 100
  // lands between them.
  std::stable_sort(renderPasses_.begin(), renderPasses_.end(),
                   [](const RenderPass& a, const RenderPass& b) { return a.order < b.order; });
  return id;
}

void Engine::removeRenderPass(int id) {
  std::erase_if(renderPasses_, [&](const RenderPass& p) { return p.id == id; });
}

void Engine::atEndOfFrame(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

}  // namespace pel
