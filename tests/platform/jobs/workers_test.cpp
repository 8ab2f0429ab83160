#include "platform/jobs/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/render/png_codec.h"

namespace {
using namespace std::chrono_literals;

std::size_t threadsInProcess() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Counts arrivals; wait() is true once `needed` have arrived (bounded, so a
// fault shows as a failure rather than a hang).
class Meeting {
 public:
  explicit Meeting(int needed) : needed_(needed) {}
  bool arriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (++arrived_ >= needed_) all_.notify_all();
    return all_.wait_for(lock, 20s, [&] { return arrived_ >= needed_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_;
  int arrived_ = 0;
  const int needed_;
};

TEST(Workers, ForEachRunsEveryIndexOnceOverSeveralThreads) {
  ASSERT_GE(pel::workers::count(), 1u);
  constexpr unsigned kIndices = 1000;
  std::vector<std::atomic<int>> runs(kIndices);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  // Indices 0 and 1 each wait for the other, so they must run on two threads at once.
  Meeting firstTwo(2);
  std::atomic<bool> met{true};
  pel::workers::forEach(kIndices, [&](unsigned i) {
    if (i < 2 && !firstTwo.arriveAndWait()) met = false;
    ++runs[i];
    std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_TRUE(met);
  for (unsigned i = 0; i < kIndices; ++i) ASSERT_EQ(runs[i].load(), 1) << "index " << i;
  EXPECT_GE(threads.size(), 2u);
  EXPECT_LE(threads.size(), pel::workers::count() + 1);  // the workers and the caller, nobody else
}

TEST(Workers, ThreadsAreKeptAcrossCallsInsteadOfStartedAgain) {
  // A banded picture decodes on the workers; decoding it again and again
  // starts no thread and leaves none behind.
  const int w = 64, h = 512;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 / 5);
  const std::vector<std::uint8_t> file = pel::png::encodeRgba8(rgba, w, h);
  ASSERT_FALSE(file.empty());
  std::vector<std::uint8_t> back;
  int bw = 0, bh = 0;
  ASSERT_TRUE(pel::png::decodeRgba8(file, back, bw, bh));
  const std::size_t before = threadsInProcess();
  std::mutex mutex;
  std::set<std::thread::id> seen;
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(pel::png::decodeRgba8(file, back, bw, bh));
    pel::workers::forEach(8, [&](unsigned) {
      std::lock_guard<std::mutex> lock(mutex);
      seen.insert(std::this_thread::get_id());
    });
  }
  EXPECT_EQ(back, rgba);
  EXPECT_EQ(threadsInProcess(), before);
  EXPECT_LE(seen.size(), pel::workers::count() + 1);
}

TEST(Workers, LoopsInsidePostedJobsFinishWhileEveryWorkerIsBusy) {
  const unsigned jobs = pel::workers::count() + 3;
  std::atomic<unsigned> total{0};
  std::vector<std::future<void>> done;
  for (unsigned j = 0; j < jobs; ++j)
    done.push_back(pel::workers::post([&total] { pel::workers::forEach(16, [&](unsigned) { ++total; }); }));
  for (auto& d : done) ASSERT_EQ(d.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(total.load(), jobs * 16);
}

TEST(Workers, PostRunsTheJobOnAWorker) {
  std::thread::id ranOn;
  pel::workers::post([&] { ranOn = std::this_thread::get_id(); }).get();
  EXPECT_NE(ranOn, std::thread::id());
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
