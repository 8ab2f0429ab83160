// Workers: a few threads started once and kept until the process ends, so a
// parallel loop or a background job does not pay for starting threads on
// every call.
//
// forEach() splits a loop over the workers and the calling thread and returns
// when every index has run; the caller works through its own indices too, so
// a forEach inside a job (or while every worker is busy) still finishes.
// post() runs a job on a worker and hands its completion back as a future.
// Jobs must not throw. Without thread support (the browser build) both run
// the work at once on the calling thread.
#pragma once

#include <functional>
#include <future>

namespace pel::workers {

// The number of worker threads (0 without thread support).
unsigned count();
// Runs job(0) .. job(n - 1), spread over the workers and the calling thread.
void forEach(unsigned n, const std::function<void(unsigned)>& job);
// Runs `job` on a worker; the future is ready once it has run.
std::future<void> post(std::function<void()> job);

}  // namespace pel::workers
