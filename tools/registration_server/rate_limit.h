// A limit on new registrations per client address: each address may make
// `perMinute` registrations in a burst and then one every 60/perMinute
// seconds (a token bucket). IPv6 addresses count by their /64 network, since
// one client holds a whole one. perMinute 0 turns the limit off. The table of
// addresses is bounded: past maxAddresses, the buckets that are full again
// are forgotten, and if that is not enough the oldest half goes. Thread-safe;
// the caller gives the time, so tests drive it.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace registration {

class RegistrationLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RegistrationLimit(double perMinute, std::size_t maxAddresses = 100000);

  // Takes one registration of `address` at `now`; false when over the limit.
  bool allow(const std::string& address, Clock::time_point now);

  std::size_t addressesKept() const;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void forget(Clock::time_point now);
  double perMinute_;
  std::size_t maxAddresses_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

// The part of an address that the limit counts by.
std::string limitKey(const std::string& address);

}  // namespace registration
