// Mailbox: the test-ad service's reports waiting for their time.
//
// post() files a report due at a clock time; deliver(now) runs, in order of
// due time (then of posting), every report due by `now` (give or take a
// microsecond of clock rounding). Reports posted
// while delivering wait for the next deliver(), so no report ever runs
// inside the call that asked for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pel::ads {

class Mailbox {
 public:
  void post(double due, std::function<void()> report);
  // Returns how many reports ran.
  std::size_t deliver(double now);
  std::size_t pending() const { return items_.size(); }
  // The earliest due time of the waiting reports, if any wait.
  std::optional<double> nextDue() const;
  void clear() { items_.clear(); }

 private:
  struct Item {
    double due;
    std::uint64_t order;
    std::function<void()> report;
  };
  std::vector<Item> items_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace pel::ads
