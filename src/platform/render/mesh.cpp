/*
 * Keeps triangle arrays on the CPU and brings the GPU copies up to date at draw time. The setters
 * only copy data and mark it dirty; bindForDraw() then validates through checkArrays(), creates
 * what is missing, uploads dirty arrays and records their layout in the vertex array. Attribute
 * slots 0, 1 and 2 carry position, texture coordinates and colour.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <string>

#include "platform/render/render_log.h"
#include "platform/render/detail/gles.h"

namespace pel {

void Mesh::setVertices(std::span<const glm::vec3> positions) {
  positions_.assign(positions.begin(), positions.end());
  positionBuffer_.dirty = true;
  uvBuffer_.dirty = colorBuffer_.dirty = true;  // their use depends on the vertex count
  checked_ = false;
  if (positions_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from the first vertex keeps the origin out of the box: a lone vertex at (5, 5, 0)
  // gives a box of size zero there.
  glm::vec3 lo = positions_.front(), hi = positions_.front();
  for (const glm::vec3& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::setUVs(std::span<const glm::vec2> uvs) {
  uvs_.assign(uvs.begin(), uvs.end());
  uvBuffer_.dirty = true;
  checked_ = false;
}

void Mesh::setColors(std::span<const glm::vec4> colors) {
  colors_.assign(colors.begin(), colors.end());
  colorBuffer_.dirty = true;
  checked_ = false;
}

void Mesh::setIndices(std::span<const std::uint32_t> indices) {
  indices_.assign(indices.begin(), indices.end());
  indexBuffer_.dirty = true;
  checked_ = false;
}

void Mesh::clear() {
  setVertices({});
  setUVs({});
  setColors({});
  setIndices({});
}

void Mesh::release() {
  vertexArray_.reset();
  for (Buffer* b : {&positionBuffer_, &uvBuffer_, &colorBuffer_, &indexBuffer_}) {
    b->name.reset();
    // Zero makes the next upload allocate storage, which a new buffer lacks.
    b->bytes = 0;
    b->dirty = true;
  }
}

// Wrong attribute counts are only logged; bad indices also stop the draw. The verdict is kept
// until a setter runs, so a broken mesh logs once and not at every draw.
bool Mesh::checkArrays() {
  if (checked_) return indicesValid_;
  checked_ = true;
  const std::size_t n = positions_.size();
  if (!uvs_.empty() && uvs_.size() != n)
    log::error(render_log::kMeshAttributeCount,
               std::to_string(uvs_.size()) + " texture coordinates for " + std::to_string(n) + " vertices");
  if (!colors_.empty() && colors_.size() != n)
    log::error(render_log::kMeshAttributeCount,
               std::to_string(colors_.size()) + " colours for " + std::to_string(n) + " vertices");
  indicesValid_ = true;
  // Seven indices leave a remainder of 1 and are refused; with 4 vertices the largest index
  // allowed is 3.
  if (indices_.size() % 3 != 0) {
    log::error(render_log::kMeshIndexCount, std::to_string(indices_.size()));
    indicesValid_ = false;
  } else if (!indices_.empty() && *std::max_element(indices_.begin(), indices_.end()) >= n) {
    log::error(render_log::kMeshIndexPastEnd, "index " +
                                                   std::to_string(*std::max_element(indices_.begin(), indices_.end())) +
                                                   " of " + std::to_string(n) + " vertices");
    indicesValid_ = false;
  }
  return indicesValid_;
}

void Mesh::upload(Buffer& buffer, unsigned target, const void* data, std::size_t bytes) {
  // The name also tests empty when it was made in a context that is not current.
  if (!buffer.name) {
    buffer.name = detail::GlObject(detail::GlKind::Buffer);
    buffer.bytes = 0;
  }
  glBindBuffer(target, buffer.name.name());
  // Four positions take 48 bytes, so four new ones reuse the storage, while five need 60 and
  // reallocate.
  if (bytes == buffer.bytes && bytes > 0) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  } else {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    buffer.bytes = bytes;
  }
  buffer.dirty = false;
}

bool Mesh::bindForDraw() {
  if (positions_.empty() || indices_.empty() || !checkArrays()) return false;
  if (!vertexArray_) {
    vertexArray_ = detail::GlObject(detail::GlKind::VertexArray);
    if (!vertexArray_) return false;
    // A new vertex array knows no attributes and no index buffer, so each array must go through
    // its upload branch again.
    for (Buffer* b : {&positionBuffer_, &uvBuffer_, &colorBuffer_, &indexBuffer_}) b->dirty = true;
  }
  // Bound before the uploads because it records the attribute pointers and the index buffer
  // binding.
  glBindVertexArray(vertexArray_.name());
  if (positionBuffer_.dirty || !positionBuffer_.name) {
    upload(positionBuffer_, GL_ARRAY_BUFFER, positions_.data(), positions_.size() * sizeof(glm::vec3));
    // Captures the buffer that upload() has just left bound.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
  }
  if (uvBuffer_.dirty) {
    if (drawsUVs()) {
      upload(uvBuffer_, GL_ARRAY_BUFFER, uvs_.data(), uvs_.size() * sizeof(glm::vec2));
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
      glEnableVertexAttribArray(1);
    } else {
      // With the array disabled, every vertex takes the slot's constant value, and an array of the
      // wrong length is not read.
      glDisableVertexAttribArray(1);
      uvBuffer_.dirty = false;
    }
  }
  if (colorBuffer_.dirty) {
    if (drawsColors()) {
      upload(colorBuffer_, GL_ARRAY_BUFFER, colors_.data(), colors_.size() * sizeof(glm::vec4));
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
      glEnableVertexAttribArray(2);
    } else {
      glDisableVertexAttribArray(2);
      colorBuffer_.dirty = false;
    }
  }
  if (indexBuffer_.dirty || !indexBuffer_.name)
    upload(indexBuffer_, GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(std::uint32_t));
  return true;
}

}  // namespace pel
