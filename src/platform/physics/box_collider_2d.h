// BoxCollider2D: a rectangle in the x-y plane that 2D ray casts hit.
//
// The box is `size` (width, height) centred on `offset`, both in its object's
// own units, and follows the object's world transform (position, rotation,
// scale; a rotation out of the plane flattens it onto x-y). A box of zero
// width or height holds nothing. Only colliders on shown objects that are
// enabled take part. Layout fields: "size",
// "offset".
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class BoxCollider2D : public Component {
 public:
  glm::vec2 size{1.0f, 1.0f};
  glm::vec2 offset{0.0f, 0.0f};

  // The four corners in world x-y, counter-clockwise in the object's frame.
  std::array<glm::vec2, 4> worldCorners() const;
  // Whether a world x-y point lies inside or on the box.
  bool overlapPoint(const glm::vec2& point) const;

  static void describe(TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size).field("offset", &BoxCollider2D::offset);
  }
};

}  // namespace pel
