/*
 * Ties coroutines to the running engine: an escaped exception becomes a Failed state and a log
 * line, and an awaited task is scheduled as a task of its own under the same owner.
 */
#include "platform/runtime/task.h"

#include "platform/runtime/engine.h"
#include "platform/runtime/runtime_log.h"

namespace pel {

void Task::promise_type::unhandled_exception() noexcept {
  status->state = TaskState::Failed;
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(runtime_log::kTaskFailed, e.what());
  } catch (...) {
    log::error(runtime_log::kTaskFailed, "an unknown exception");
  }
}

Task::promise_type::Awaiter<Task> Task::promise_type::await_transform(Task inner) {
  TaskRef ref = scheduleTask(std::move(inner), owner);
  // True once the inner task has ended in whatever way, so its failure or abort also resumes the
  // outer task.
  return {*this, task_detail::WaitPredicate{[ref] { return !ref.running(); }}};
}

TaskRef scheduleTask(Task task, std::uint64_t ownerObjectId) {
  return Engine::current().startTask(std::move(task), ownerObjectId);
}

namespace task_detail {
double clockNow() { return Engine::exists() ? Engine::current().time() : 0.0; }
std::int64_t frameNow() { return Engine::exists() ? Engine::current().frameCount() : 0; }
}  // namespace task_detail

}  // namespace pel
