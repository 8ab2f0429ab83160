/*
 * Keeps one token bucket for each limitKey() value, behind a mutex. allow() finds or makes the
 * bucket, refills it for the time passed, then takes a token or refuses; when a new key meets a
 * full table, forget() makes room first.
 */
#include "rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace registration {

std::string limitKey(const std::string& address) {
  in6_addr a6{};
  if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &a6) != 1) return address;
  std::memset(a6.s6_addr + 8, 0, 8);
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &a6, text, sizeof text);
  return std::string(text) + "/64";
}

// At least 2, so that forget() never takes the middle of an empty list.
RegistrationLimit::RegistrationLimit(double perMinute, std::size_t maxAddresses)
    : perMinute_(perMinute), maxAddresses_(std::max<std::size_t>(maxAddresses, 2)) {}

bool RegistrationLimit::allow(const std::string& address, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  std::lock_guard lock(mutex_);
  const std::string key = limitKey(address);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= maxAddresses_) forget(now);
    it = buckets_.emplace(key, Bucket{perMinute_, now}).first;
  }
  Bucket& b = it->second;
  // With perMinute 6, 10 seconds add one token. A time not after the last update leaves the bucket
  // as it is.
  const double minutes = std::chrono::duration<double>(now - b.updated).count() / 60.0;
  if (minutes > 0) {
    b.tokens = std::min(perMinute_, b.tokens + minutes * perMinute_);
    b.updated = now;
  }
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

// Needs mutex_ held. A bucket that would be full by now acts like a new one, so dropping it
// changes no answer.
void RegistrationLimit::forget(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const double minutes = std::chrono::duration<double>(now - entry.second.updated).count() / 60.0;
    return entry.second.tokens + minutes * perMinute_ >= perMinute_;
  });
  if (buckets_.size() < maxAddresses_) return;
  std::vector<Clock::time_point> times;
  times.reserve(buckets_.size());
  for (const auto& entry : buckets_) times.push_back(entry.second.updated);
  auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  const Clock::time_point cut = *middle;
  // The middle time goes too, so at least 3 of 5 entries are dropped, and more when times tie.
  std::erase_if(buckets_, [&](const auto& entry) { return entry.second.updated <= cut; });
}

std::size_t RegistrationLimit::addressesKept() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

}  // namespace registration
