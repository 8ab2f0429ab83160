/*
 * Keeps one pool of threads that take tasks from a shared queue in the order they were added. The
 * pool starts on the first call that needs it. A parallel loop queues copies of one helper task,
 * and these share an atomic index counter with the calling thread; a posted job is a single task
 * whose future reports its end. Without thread support the same functions run their work inline.
 */
#include "platform/jobs/workers.h"

#include <algorithm>
#include <memory>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define PEL_WORKER_THREADS 1
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace pel::workers {

#if PEL_WORKER_THREADS
namespace {
constexpr unsigned kMaxWorkers = 8;

// One forEach call: its indices are handed out one at a time to whoever asks.
struct Loop {
  // Points at the caller's function, not a copy. It is only followed for an index below n, and
  // forEach() cannot return before every such index is done, so a late helper never touches it.
  const std::function<void(unsigned)>* job = nullptr;
  unsigned n = 0;
  std::atomic<unsigned> next{0};
  std::atomic<unsigned> done{0};
  std::mutex mutex;
  std::condition_variable finished;

  // Runs indices until none is left.
  void work() {
    for (unsigned i = next.fetch_add(1); i < n; i = next.fetch_add(1)) {
      (*job)(i);
      if (done.fetch_add(1) + 1 == n) {
        // Taking the mutex keeps this notice from falling between the waiting caller's check of
        // done and its going to sleep, where it would be lost.
        std::lock_guard<std::mutex> lock(mutex);
        finished.notify_all();
      }
    }
  }
};

class Pool {
 public:
  Pool() {
    // hardware_concurrency() may return 0 when the count is unknown; the pool then gets one
    // thread.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned size = std::clamp(cores, 1u, kMaxWorkers);
    threads_.reserve(size);
    for (unsigned i = 0; i < size; ++i) threads_.emplace_back([this] { serve(); });
  }
  ~Pool() {
    {
      // stopping_ is set under the lock so no worker misses it between its check and its wait.
      // Workers still empty the queue before they leave, so join() waits for queued tasks too.
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  void enqueue(std::function<void()> task, unsigned copies = 1) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (unsigned i = 0; i < copies; ++i) queue_.push_back(task);
    }
    if (copies == 1) wake_.notify_one();
    else wake_.notify_all();
  }

 private:
  void serve() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to run
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs with the lock released, so other workers can take tasks and the task itself may
      // enqueue more.
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Pool& pool() {
  static Pool instance;
  return instance;
}
}  // namespace

unsigned count() { return pool().size(); }

void forEach(unsigned n, const std::function<void(unsigned)>& job) {
  if (n == 0) return;
  if (n == 1) {
    job(0);
    return;
  }
  // The caller counts as one runner, so at most n - 1 helpers are useful: with n = 3 and 8
  // workers, 2 copies are queued.
  auto loop = std::make_shared<Loop>();
  loop->job = &job;
  loop->n = n;
  // Helpers that find the loop already worked through return at once; the
  // shared pointer keeps it alive for them after this call has returned.
  pool().enqueue([loop] { loop->work(); }, std::min(n - 1, pool().size()));
  loop->work();
  std::unique_lock<std::mutex> lock(loop->mutex);
  loop->finished.wait(lock, [&] { return loop->done.load() == n; });
}

std::future<void> post(std::function<void()> job) {
  // std::function needs a copyable callable and packaged_task can only be moved, hence the shared
  // pointer.
  auto task = std::make_shared<std::packaged_task<void()>>(std::move(job));
  std::future<void> result = task->get_future();
  pool().enqueue([task] { (*task)(); });
  return result;
}

#else

unsigned count() { return 0; }

void forEach(unsigned n, const std::function<void(unsigned)>& job) {
  for (unsigned i = 0; i < n; ++i) job(i);
}

std::future<void> post(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  std::future<void> result = task.get_future();
  task();
  return result;
}

#endif

}  // namespace pel::workers
