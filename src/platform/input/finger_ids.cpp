/*
 * Maps each device and finger pair that is down to a small integer, which stays the same from
 * assign() until release().
 */
#include "platform/input/finger_ids.h"

#include <algorithm>

namespace pel {

int FingerIds::assign(std::int64_t device, std::int64_t finger, const std::vector<Touch>& pending) {
  // A repeated down for a known finger keeps its id.
  if (auto known = find(device, finger)) return *known;
  auto taken = [&](int id) {
    for (const auto& [key, used] : ids_)
      if (used == id) return true;
    return std::any_of(pending.begin(), pending.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  // With 0 held and 1 still carried by a pending touch, the search ends at 2.
  int id = 0;
  while (taken(id)) ++id;
  ids_[{device, finger}] = id;
  return id;
}

std::optional<int> FingerIds::find(std::int64_t device, std::int64_t finger) const {
  auto it = ids_.find({device, finger});
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

void FingerIds::release(std::int64_t device, std::int64_t finger) { ids_.erase({device, finger}); }

}  // namespace pel
