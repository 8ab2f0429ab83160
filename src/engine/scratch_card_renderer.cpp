#include "engine/scratch_card_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/brush_stamp.h"
#include "engine/mesh_generator.h"
#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/render/material.h"

namespace {
constexpr std::array<glm::vec2, 4> kQuadUVs{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};

// Corners in the order of MeshGenerator::GenerateQuad: top-left, top-right,
// bottom-right, bottom-left.
std::array<glm::vec3, 4> quadCorners(const pel::Rect& r) {
  return {{{r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}, {r.x, r.y, 0}}};
}

int qualityDivisor(const ScratchCard& card) { return static_cast<int>(card.RenderTargetQuality); }

// The part [t0, t1] of the segment a + t (b - a), 0 <= t <= 1, inside the box
// lo..hi (Liang-Barsky clipping); false when no part is.
bool clipSegment(glm::dvec2 a, glm::dvec2 b, glm::dvec2 lo, glm::dvec2 hi, double& t0, double& t1) {
  t0 = 0.0;
  t1 = 1.0;
  const glm::dvec2 d = b - a;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
  }
  return t0 <= t1;
}
}  // namespace

ScratchCardRenderer::ScratchCardRenderer(ScratchCard& card) : scratchCard(&card) {
  localBounds = pel::Bounds{{0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}};
  commandList = std::make_unique<pel::CommandList>("ScratchCardRenderer");
  meshHole = MeshGenerator::GenerateQuad(glm::vec3(0.0f), glm::vec3(0.0f));
}

ScratchCardRenderer::~ScratchCardRenderer() { Release(); }

void ScratchCardRenderer::CreateRenderTarget() {
  const int q = qualityDivisor(*scratchCard);
  const int width = static_cast<int>(imageSize.x / static_cast<float>(q));
  const int height = static_cast<int>(imageSize.y / static_cast<float>(q));
  auto target = pel::RenderTarget::create(width, height);
  if (scratchCard->RenderTarget) scratchCard->RenderTarget->release();
  scratchCard->RenderTarget = target;
  if (scratchCard->ScratchSurface) scratchCard->ScratchSurface->setTexture(MaskTexProperty, target);
  if (scratchCard->Progress) {
    scratchCard->Progress->setTexture(MainTexProperty, target);
    if (scratchCard->Progress->hasProperty(SourceTexProperty))
      scratchCard->Progress->setTexture(
          SourceTexProperty, scratchCard->ScratchSurface ? scratchCard->ScratchSurface->mainTexture() : nullptr);
  }
  rti = target;
}

bool ScratchCardRenderer::stampSize(glm::vec2& size) {
  const std::optional<BrushStamp> stamp = brushStamp(*scratchCard);
  if (!stamp) {
    if (!reportedNoBrush_) pel::log::error("ScratchCardRenderer: the brush material has no brush picture");
    reportedNoBrush_ = true;
    return false;
  }
  size = stamp->size;
  return true;
}

pel::Rect ScratchCardRenderer::stampRect(glm::vec2 c, glm::vec2 size) const {
  const pel::Rect placed = BrushStamp{size}.placed(c);
  return {placed.x / imageSize.x, placed.y / imageSize.y, placed.width / imageSize.x, placed.height / imageSize.y};
}

bool ScratchCardRenderer::IsInBounds(const pel::Rect& r) const {
  const glm::vec3 corners[4] = {{r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.y, 0}, {r.xMax(), r.y, 0}};
  for (const glm::vec3& c : corners)
    if (localBounds.contains(c)) return true;
  return false;
}

void ScratchCardRenderer::drawIntoMask(const std::shared_ptr<pel::Mesh>& mesh) {
  // Every execute starts with the projection that maps the unit square onto
  // the whole target.
  if (!commandList) return;
  commandList->clear();
  commandList->setRenderTarget(rti);
  commandList->drawMesh(mesh, glm::mat4(1.0f), scratchCard->Eraser);
  commandList->execute();
}

std::int64_t ScratchCardRenderer::StampCount(double length, Quality quality) {
  if (!(length >= 0.0) || !std::isfinite(length)) return 0;
  // Far beyond any picture; keeps the count a well-defined integer.
  constexpr double kLongest = 1e15;
  return static_cast<std::int64_t>(std::min(length, kLongest)) / static_cast<std::int64_t>(quality);
}

void ScratchCardRenderer::ScratchHole(glm::vec2 position) {
  glm::vec2 size;
  if (!meshHole || !stampSize(size)) return;
  const pel::Rect rect = stampRect(position, size);
  if (!IsInBounds(rect)) return;
  meshHole->setVertices(quadCorners(rect));
  drawIntoMask(meshHole);
  IsScratched = true;
}

void ScratchCardRenderer::ScratchLine(glm::vec2 startPosition, glm::vec2 endPosition) {
  lineVertices_.clear();
  lineColors_.clear();
  lineUVs_.clear();
  lineIndices_.clear();
  const glm::dvec2 a(startPosition), b(endPosition);
  const std::int64_t n = StampCount(glm::distance(a, b), scratchCard->RenderTargetQuality);
  glm::vec2 size;
  if (n <= 0 || !stampSize(size)) return;
  // Only stamps centred within the picture grown by half a stamp can reach
  // it (one pixel more keeps those on the edge despite rounding).
  const glm::dvec2 grow = glm::dvec2(size) * 0.5 + 1.0;
  double t0 = 0.0, t1 = 0.0;
  if (!clipSegment(a, b, -grow, glm::dvec2(imageSize) + grow, t0, t1)) return;
  const double count = static_cast<double>(n);
  const auto first = static_cast<std::int64_t>(std::max(0.0, std::ceil(t0 * count)));
  const auto last = static_cast<std::int64_t>(std::min(count - 1.0, std::floor(t1 * count)));
  std::uint32_t k = 0;
  for (std::int64_t i = first; i <= last; ++i) {
    const glm::vec2 centre(a + (b - a) * (static_cast<double>(i) / count));
    const pel::Rect rect = stampRect(centre, size);
    if (!IsInBounds(rect)) continue;
    for (const glm::vec3& corner : quadCorners(rect)) lineVertices_.push_back(corner);
    for (const glm::vec2& uv : kQuadUVs) {
      lineUVs_.push_back(uv);
      lineColors_.emplace_back(1.0f);
    }
    for (std::uint32_t index : {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 3, 4 * k}) lineIndices_.push_back(index);
    ++k;
  }
  if (k == 0) return;
  if (!meshLine)
    meshLine = pel::Mesh::create();
  else
    meshLine->clear();
  meshLine->setVertices(lineVertices_);
  meshLine->setUVs(lineUVs_);
  meshLine->setIndices(lineIndices_);
  meshLine->setColors(lineColors_);
  drawIntoMask(meshLine);
  IsScratched = true;
}

void ScratchCardRenderer::FillRenderTargetWithColor(glm::vec4 color) {
  if (!commandList) return;
  commandList->clear();
  commandList->setRenderTarget(rti);
  commandList->clearColor(color);
  commandList->execute();
}

void ScratchCardRenderer::Release() {
  if (commandList) commandList->clear();
  commandList.reset();
  if (meshHole) meshHole->release();
  meshHole.reset();
  if (meshLine) meshLine->release();
  meshLine.reset();
}
