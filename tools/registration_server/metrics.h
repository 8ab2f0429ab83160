// The server's counters, written in the Prometheus text format at
// /metrics: requests by status code, errors (every 5xx answer; 4xx answers
// are the clients' own), the answers' latency in buckets, the open
// connections and the requests in progress (the one asking included). Each process counts its own. Thread-safe, lock-free.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace registration {

class Metrics {
 public:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  void record(int status, double seconds);
  std::string text(int openConnections, int inProgress) const;

 private:
  std::array<std::atomic<std::uint64_t>, 600> byStatus_{};
  std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets_{};
  std::atomic<std::uint64_t> microseconds_{0};
  std::atomic<std::uint64_t> count_{0};
};

}  // namespace registration
