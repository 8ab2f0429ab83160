// Mesh: triangles given by vertex positions, texture coordinates, colours and
// indices, kept on the CPU and uploaded when next drawn.
//
// Every array can be rewritten in place at any time; a rewrite of the same
// length reuses the GPU buffer. Texture coordinates and colours are used when
// their count equals the vertex count; otherwise every vertex gets (0, 0) and
// white and an error line says so when the mesh is drawn. Indices (three per
// triangle) that point past the vertices make the draw an error line and no
// triangles. release() frees the GPU buffers; a later draw uploads again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/detail/gl_object.h"
#include "platform/render/geometry.h"
#include "platform/runtime/resources.h"

namespace pel {

class Mesh final : public Resource {
 public:
  static std::shared_ptr<Mesh> create() { return std::make_shared<Mesh>(); }

  void setVertices(std::span<const glm::vec3> positions);
  void setUVs(std::span<const glm::vec2> uvs);
  void setColors(std::span<const glm::vec4> colors);
  void setIndices(std::span<const std::uint32_t> indices);
  // Empties every array.
  void clear();

  const std::vector<glm::vec3>& vertices() const { return positions_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<glm::vec4>& colors() const { return colors_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  // The box around the vertex positions (empty box at the origin when none).
  const Bounds& bounds() const { return bounds_; }

  // Frees the GPU buffers.
  void release();

  // Uploads what changed and binds the vertex array; false when there is
  // nothing valid to draw. For platform/render's drawing code.
  bool bindForDraw();
  int indexCount() const { return static_cast<int>(indices_.size()); }
  bool drawsUVs() const { return uvs_.size() == positions_.size(); }
  bool drawsColors() const { return colors_.size() == positions_.size(); }

 private:
  struct Buffer {
    detail::GlObject name;
    std::size_t bytes = 0;
    bool dirty = true;
  };
  void upload(Buffer& buffer, unsigned target, const void* data, std::size_t bytes);
  bool checkArrays();

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colors_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  detail::GlObject vertexArray_;
  Buffer positionBuffer_, uvBuffer_, colorBuffer_, indexBuffer_;
  bool checked_ = false;
  bool indicesValid_ = false;
};

// The quad from (0, 0) to (1, 1) with texture coordinates 0..1, white, in
// two triangles: one mesh per graphics context, shared by every caller, which
// draws it and never changes it.
std::shared_ptr<Mesh> unitQuad();

}  // namespace pel
