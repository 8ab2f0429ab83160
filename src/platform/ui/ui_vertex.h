// UI vertex: one corner of a UI quad as graphics build them, in the local
// rectangle space of their element (or in world space once batched).
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace pel {

struct UiVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// Appends the quad (x0, y0)-(x1, y1) with texture coordinates (u0, v0)-(u1,
// v1) as four vertices: bottom-left, top-left, top-right, bottom-right.
inline void addQuad(std::vector<UiVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                    const glm::vec4& color) {
  out.push_back({{p0.x, p0.y, 0.0f}, {uv0.x, uv0.y}, color});
  out.push_back({{p0.x, p1.y, 0.0f}, {uv0.x, uv1.y}, color});
  out.push_back({{p1.x, p1.y, 0.0f}, {uv1.x, uv1.y}, color});
  out.push_back({{p1.x, p0.y, 0.0f}, {uv1.x, uv0.y}, color});
}

}  // namespace pel
