#include "engine/scratch_card_renderer.h"

#include <array>
#include <cmath>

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

bool ScratchCardRenderer::stampRect(glm::vec2 c, pel::Rect& rect) {
  const auto brush = scratchCard->Eraser ? scratchCard->Eraser->mainTexture() : nullptr;
  if (!brush) {
    if (!reportedNoBrush_) pel::log::error("ScratchCardRenderer: the brush material has no brush picture");
    reportedNoBrush_ = true;
    return false;
  }
  const float bw = static_cast<float>(brush->width()), bh = static_cast<float>(brush->height());
  const glm::vec2 s = scratchCard->BrushScale;
  rect.x = (c.x - bw * 0.5f * s.x) / imageSize.x;
  rect.y = (c.y - bh * 0.5f * s.y) / imageSize.y;
  rect.width = s.x * bw / imageSize.x;
  rect.height = s.y * bh / imageSize.y;
  return true;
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

int ScratchCardRenderer::StampCount(float length, Quality quality) {
  return static_cast<int>(length) / static_cast<int>(quality);
}

void ScratchCardRenderer::ScratchHole(glm::vec2 position) {
  pel::Rect rect;
  if (!meshHole || !stampRect(position, rect) || !IsInBounds(rect)) return;
  meshHole->setVertices(quadCorners(rect));
  drawIntoMask(meshHole);
  IsScratched = true;
}

void ScratchCardRenderer::ScratchLine(glm::vec2 startPosition, glm::vec2 endPosition) {
  const int n = StampCount(glm::distance(startPosition, endPosition), scratchCard->RenderTargetQuality);
  lineVertices_.clear();
  lineColors_.clear();
  lineUVs_.clear();
  lineIndices_.clear();
  const glm::vec2 step = n > 0 ? (endPosition - startPosition) / static_cast<float>(n) : glm::vec2(0.0f);
  std::uint32_t k = 0;
  for (int i = 0; i < n; ++i) {
    pel::Rect rect;
    if (!stampRect(startPosition + step * static_cast<float>(i), rect)) return;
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
