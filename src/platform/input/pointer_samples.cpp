#include "platform/input/pointer_samples.h"

#include <algorithm>

namespace pel {

void PointerSamples::add(glm::vec2 position) {
  if (size_ > 0 && positions_[size_ - 1] == position) return;
  if (size_ == Capacity) {
    // Keep positions 0, 2, 4, ...: the first stays, the spread stays even.
    std::size_t kept = 1;
    for (std::size_t i = 2; i < size_; i += 2) positions_[kept++] = positions_[i];
    size_ = kept;
  }
  positions_[size_++] = position;
}

bool PointerSamples::operator==(const PointerSamples& other) const {
  return std::equal(begin(), end(), other.begin(), other.end());
}

}  // namespace pel
