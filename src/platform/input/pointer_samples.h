// PointerSamples: the positions one pointer (a touch, or the mouse with its
// left button held) passed through during one frame, in order, the press
// position first in the frame of the press.
//
// The list holds at most Capacity positions and never allocates. A position
// equal to the last one is not added again. When the list is full, every
// second position after the first is dropped before the new one is added, so
// a flood of motion events keeps the first position, the latest one and an
// even spread between them in bounded memory.
#pragma once

#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

namespace pel {

class PointerSamples {
 public:
  static constexpr std::size_t Capacity = 32;

  // Appends a position (see above for repeats and a full list).
  void add(glm::vec2 position);
  void clear() { size_ = 0; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  glm::vec2 operator[](std::size_t i) const { return positions_[i]; }
  glm::vec2 back() const { return positions_[size_ - 1]; }
  const glm::vec2* begin() const { return positions_.data(); }
  const glm::vec2* end() const { return positions_.data() + size_; }

  bool operator==(const PointerSamples& other) const;

 private:
  std::array<glm::vec2, Capacity> positions_{};
  std::size_t size_ = 0;
};

}  // namespace pel
