// Small stable finger ids for touches.
//
// A shell names a finger by a 64-bit touch-device id and a 64-bit finger id that
// can be any number. The app's screens expect finger ids 0, 1, 2 … as a
// phone reports them: the first finger down gets 0, a second finger down at
// the same time gets 1, and an id becomes free again when its finger lifts.
// A freed id is not handed out while a touch that still carries it is part of
// the frame being assembled (its "ended" phase has not been seen yet).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/input.h"

namespace pel {

class FingerIds {
 public:
  // The id of a finger that went down; the smallest id neither held by
  // another finger nor carried by a touch in `pending`.
  int assign(std::int64_t device, std::int64_t finger, const std::vector<Touch>& pending);
  // The id of a finger that is down, if any.
  std::optional<int> find(std::int64_t device, std::int64_t finger) const;
  // Frees the finger's id.
  void release(std::int64_t device, std::int64_t finger);

 private:
  std::map<std::pair<std::int64_t, std::int64_t>, int> ids_;
};

}  // namespace pel
