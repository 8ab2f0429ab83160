// Frame tasks: step-wise C++20 coroutines resumed by the frame loop.
//
// A task is a coroutine returning pel::Task. Started through
// Component::startTask it runs at once up to its first wait, then:
//   co_await NextFrame{}        resumes in the task step of the next frame;
//   co_await Seconds{0.1f}      resumes in the first task step at which the
//                               clock has advanced by at least that much;
//   co_await EndOfFrame{}       resumes after this frame has been drawn;
//   co_await WaitUntil{pred}    resumes in the first task step where pred();
//   co_await otherTask()        starts the inner task and resumes when it ends.
// A task belongs to the object of the component that started it and is
// destroyed (state Aborted) with that object or its screen; a task started
// with Engine::startAppTask belongs to the app and survives screen loads. An
// exception that escapes a task ends it in state Failed with an error line.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace pel {

enum class TaskState { Running, Succeeded, Failed, Aborted };

struct NextFrame {};
struct Seconds {
  float seconds;
};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> ready;
};

// Shared between a running task and whoever holds a TaskRef to it.
struct TaskStatus {
  TaskState state = TaskState::Running;
};

// A watcher of a started task; copyable, never keeps the task alive.
class TaskRef {
 public:
  TaskRef() = default;
  explicit TaskRef(std::shared_ptr<TaskStatus> status) : status_(std::move(status)) {}
  bool valid() const { return status_ != nullptr; }
  TaskState state() const { return status_ ? status_->state : TaskState::Aborted; }
  bool running() const { return state() == TaskState::Running; }

 private:
  std::shared_ptr<TaskStatus> status_;
};

namespace task_detail {
// What a suspended task waits for.
struct WaitFrame {
  std::int64_t frame;  // resume in a task step of a later frame than this
};
struct WaitTime {
  double until;
};
struct WaitEnd {};
struct WaitPredicate {
  std::function<bool()> ready;
};
using Wait = std::variant<std::monostate, WaitFrame, WaitTime, WaitEnd, WaitPredicate>;

// Clock and frame of the running engine (defined by the engine).
double clockNow();
std::int64_t frameNow();
}  // namespace task_detail

class Task {
 public:
  struct promise_type {
    task_detail::Wait wait;
    std::shared_ptr<TaskStatus> status = std::make_shared<TaskStatus>();
    std::uint64_t owner = 0;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { status->state = TaskState::Succeeded; }
    void unhandled_exception() noexcept;

    template <class W>
    struct Awaiter {
      promise_type& promise;
      task_detail::Wait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept { promise.wait = std::move(wait); }
      void await_resume() const noexcept {}
    };
    Awaiter<NextFrame> await_transform(NextFrame) {
      return {*this, task_detail::WaitFrame{task_detail::frameNow()}};
    }
    Awaiter<Seconds> await_transform(Seconds s) {
      return {*this, task_detail::WaitTime{task_detail::clockNow() + s.seconds}};
    }
    Awaiter<EndOfFrame> await_transform(EndOfFrame) { return {*this, task_detail::WaitEnd{}}; }
    Awaiter<WaitUntil> await_transform(WaitUntil w) {
      return {*this, task_detail::WaitPredicate{std::move(w.ready)}};
    }
    Awaiter<Task> await_transform(Task inner);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the coroutine frame (the scheduler's use).
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Hands a task to the running engine's scheduler under an owner object id and
// runs it to its first wait. Returns a watcher of its state.
TaskRef scheduleTask(Task task, std::uint64_t ownerObjectId);

}  // namespace pel
