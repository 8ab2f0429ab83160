/*
 * Turns stroke positions in surface pixels into quads in the mask's unit square and draws them
 * with the card's Eraser material. A hole is drawn at once; a line first goes into shared vertex,
 * UV, colour and index buffers, as one quad per stamp or, when the brush picture has a line table,
 * one per run of stamps, and drawLines() uploads and empties them. Stamps of both kinds reach the
 * mask through drawIntoMask(), which draws to rti, so SetImageSize() and then CreateRenderTarget()
 * have to come before any stroke.
 */
#include "engine/scratch_card_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/brush_stamp.h"
#include "engine/engine_log.h"
#include "engine/mesh_generator.h"
#include "engine/scratch_card.h"
#include "platform/render/material.h"
#include "platform/render/texture_pixels.h"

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
  // Side i (left, right, bottom, top) admits the points with p[i] * t <= q[i]. From (-10, 5) to
  // (30, 5) in a box 0..20, the left side gives t0 = 10/40 = 0.25 and the right side t1 = 30/40 =
  // 0.75; the other two have p = 0, where the segment runs parallel and is either wholly outside
  // or not limited.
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
  // Only the vertices are replaced for each hole; the rest of the mesh stays as generated, which
  // is why quadCorners() has to keep GenerateQuad's order.
  meshHole = MeshGenerator::GenerateQuad(glm::vec3(0.0f), glm::vec3(0.0f));
}

ScratchCardRenderer::~ScratchCardRenderer() { Release(); }

void ScratchCardRenderer::CreateRenderTarget() {
  const int q = qualityDivisor(*scratchCard);
  // The division truncates: a 1023 by 512 picture at Medium gets a 511 by 256 mask.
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
    if (!reportedNoBrush_) pel::log::error(pel::engine_log::kBrushWithoutPicture);
    reportedNoBrush_ = true;
    return false;
  }
  size = stamp->size;
  return true;
}

pel::Rect ScratchCardRenderer::stampRect(glm::vec2 c, glm::vec2 size) const {
  // A 50 pixel square stamp centred on (100, 100) of a 400 by 200 picture becomes x 0.1875, y
  // 0.375, width 0.125, height 0.25.
  const pel::Rect placed = BrushStamp{size}.placed(c);
  return {placed.x / imageSize.x, placed.y / imageSize.y, placed.width / imageSize.x, placed.height / imageSize.y};
}

bool ScratchCardRenderer::IsInBounds(const pel::Rect& r) const {
  const glm::vec3 corners[4] = {{r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.y, 0}, {r.xMax(), r.y, 0}};
  for (const glm::vec3& c : corners)
    if (localBounds.contains(c)) return true;
  return false;
}

void ScratchCardRenderer::drawIntoMask(const std::shared_ptr<pel::Mesh>& mesh, int pass) {
  // Every execute starts with the projection that maps the unit square onto
  // the whole target.
  if (!commandList) return;
  commandList->clear();
  commandList->setRenderTarget(rti);
  commandList->drawMesh(mesh, glm::mat4(1.0f), scratchCard->Eraser, pass);
  commandList->execute();
}

std::int64_t ScratchCardRenderer::StampCount(double length, Quality quality) {
  // Written as a negated comparison so that NaN is refused along with negative lengths.
  if (!(length >= 0.0) || !std::isfinite(length)) return 0;
  // Far beyond any picture; keeps the count a well-defined integer.
  constexpr double kLongest = 1e15;
  // Both steps round down: 10.9 pixels at Medium give 10 / 2 = 5 stamps, and 3.5 pixels at Low
  // give none, so ScratchLine() draws nothing for such a short line.
  return static_cast<std::int64_t>(std::min(length, kLongest)) / static_cast<std::int64_t>(quality);
}

void ScratchCardRenderer::ScratchHole(glm::vec2 position) {
  drawLines();  // the lines batched before it come first
  glm::vec2 size;
  if (!meshHole || !stampSize(size)) return;
  const pel::Rect rect = stampRect(position, size);
  if (!IsInBounds(rect)) return;
  meshHole->setVertices(quadCorners(rect));
  drawIntoMask(meshHole, kStampPass);
  IsScratched = true;
}

void ScratchCardRenderer::ScratchLine(glm::vec2 startPosition, glm::vec2 endPosition) {
  if (!batching_) clearLines();
  const glm::dvec2 a(startPosition), b(endPosition);
  const std::int64_t n = StampCount(glm::distance(a, b), scratchCard->RenderTargetQuality);
  glm::vec2 size;
  if (n <= 0 || !stampSize(size)) return;
  // Comes after stampSize(), whose success means there is a brush picture for lineTable() to read.
  const BrushLineTable* table = lineTable();
  const int pass = table ? kLinePass : kStampPass;
  // A batch keeps to one pass, and to a box not much larger than its lines
  // (the box is what the progress measure sums again).
  const glm::dvec2 reach = glm::abs(glm::dvec2(size)) * 0.5;
  const glm::dvec4 box(glm::min(a, b) - reach, glm::max(a, b) + reach);
  const auto area = [](const glm::dvec4& r) { return std::max(0.0, r.z - r.x) * std::max(0.0, r.w - r.y); };
  if (batching_ && !lineIndices_.empty()) {
    // Two lines with 20 by 20 boxes lying 500 pixels apart both ways would join into 520 by 520 =
    // 270400, over the limit of 4 * 800 + 4096 = 7296, so the first is drawn before the second is
    // added.
    const glm::dvec4 joined(glm::min(glm::dvec2(batchBox_), glm::dvec2(box)),
                            glm::max(glm::dvec2(batchBox_.z, batchBox_.w), glm::dvec2(box.z, box.w)));
    if (pass != batchPass_ || area(joined) > kBatchSpread * (batchArea_ + area(box)) + kBatchSlack) drawLines();
  }
  // Taken after the drawLines() above, which may have emptied the buffers; a base read earlier
  // would point past the new vertices.
  quadBase_ = static_cast<std::uint32_t>(lineVertices_.size() / 4);
  const std::uint32_t quads = table ? sweptLine(*table, a, b, n, size) : stampedLine(a, b, n, size);
  if (quads == 0) return;
  // When all indices are this line's own, the buffers were empty before it, so the batch's box and
  // area start afresh.
  if (lineIndices_.size() == static_cast<std::size_t>(quads) * 6) {
    batchBox_ = box;
    batchArea_ = 0.0;
  } else {
    batchBox_ = glm::dvec4(glm::min(glm::dvec2(batchBox_), glm::dvec2(box)),
                           glm::max(glm::dvec2(batchBox_.z, batchBox_.w), glm::dvec2(box.z, box.w)));
  }
  batchArea_ += area(box);
  batchPass_ = pass;
  if (!batching_) drawLines();
}

// A flag, not a count: one EndLines() ends the batch however often this was called.
void ScratchCardRenderer::BeginLines() { batching_ = true; }

void ScratchCardRenderer::EndLines() {
  drawLines();
  batching_ = false;
}

void ScratchCardRenderer::clearLines() {
  lineVertices_.clear();
  lineColors_.clear();
  lineUVs_.clear();
  lineIndices_.clear();
}

void ScratchCardRenderer::drawLines() {
  if (lineIndices_.empty()) return;
  if (!meshLine)
    meshLine = pel::Mesh::create();
  else
    meshLine->clear();
  meshLine->setVertices(lineVertices_);
  meshLine->setUVs(lineUVs_);
  meshLine->setIndices(lineIndices_);
  meshLine->setColors(lineColors_);
  drawIntoMask(meshLine, batchPass_);
  IsScratched = true;
  clearLines();
}

void ScratchCardRenderer::addQuad(std::uint32_t k) {
  k += quadBase_;
  // Two triangles sharing a diagonal. With quadBase_ 2 and k 1 this is quad 3: 12, 13, 14 and 14,
  // 15, 12.
  for (std::uint32_t index : {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 3, 4 * k}) lineIndices_.push_back(index);
}

std::uint32_t ScratchCardRenderer::stampedLine(glm::dvec2 a, glm::dvec2 b, std::int64_t n, glm::vec2 size) {
  // Only stamps centred within the picture grown by half a stamp can reach
  // it (one pixel more keeps those on the edge despite rounding).
  const glm::dvec2 grow = glm::abs(glm::dvec2(size)) * 0.5 + 1.0;
  double t0 = 0.0, t1 = 0.0;
  if (!clipSegment(a, b, -grow, glm::dvec2(imageSize) + grow, t0, t1)) return 0;
  const double count = static_cast<double>(n);
  // Stamp i sits at i / n along the line, and i stops at n - 1 because the end is excluded. With n
  // = 10 and the part 0.25 to 0.75 the stamps are ceil(2.5) = 3 to floor(7.5) = 7.
  const auto first = static_cast<std::int64_t>(std::max(0.0, std::ceil(t0 * count)));
  const auto last = static_cast<std::int64_t>(std::min(count - 1.0, std::floor(t1 * count)));
  std::uint32_t k = 0;
  for (std::int64_t i = first; i <= last; ++i) {
    const glm::vec2 centre(a + (b - a) * (static_cast<double>(i) / count));
    const pel::Rect rect = stampRect(centre, size);
    // The clipped range is only a coarse choice; this test decides. k counts the quads kept, so
    // the indices stay in step with the vertices.
    if (!IsInBounds(rect)) continue;
    for (const glm::vec3& corner : quadCorners(rect)) lineVertices_.push_back(corner);
    for (const glm::vec2& uv : kQuadUVs) {
      lineUVs_.push_back(uv);
      lineColors_.emplace_back(1.0f);
    }
    addQuad(k++);
  }
  return k;
}

std::uint32_t ScratchCardRenderer::sweptLine(const BrushLineTable& table, glm::dvec2 a, glm::dvec2 b,
                                             std::int64_t n, glm::vec2 size) {
  if (size.x == 0.0f || size.y == 0.0f) return 0;
  // The stamps drawn are those with a corner in the picture: for each corner,
  // the run of stamps whose corner lies inside; overlapping runs join.
  std::vector<std::pair<std::int64_t, std::int64_t>> runs;
  const double count = static_cast<double>(n);
  const glm::dvec2 half = glm::abs(glm::dvec2(size)) * 0.5;
  for (const glm::dvec2 corner : {glm::dvec2(-half.x, -half.y), glm::dvec2(half.x, -half.y),
                                  glm::dvec2(-half.x, half.y), glm::dvec2(half.x, half.y)}) {
    double t0 = 0.0, t1 = 0.0;
    // Shifting the segment by the corner's offset gives that corner's path, which is clipped to
    // the picture itself, matching the corner test in IsInBounds().
    if (!clipSegment(a + corner, b + corner, glm::dvec2(0.0), glm::dvec2(imageSize), t0, t1)) continue;
    const auto first = static_cast<std::int64_t>(std::max(0.0, std::ceil(t0 * count)));
    const auto last = static_cast<std::int64_t>(std::min(count - 1.0, std::floor(t1 * count)));
    if (first <= last) runs.emplace_back(first, last);
  }
  // Once sorted, each run need only be compared with the one being grown. Runs 0..4, 3..8 and
  // 12..15 become 0..8 and 12..15; drawn unjoined, stamps 3 and 4 would be laid twice. The + 1
  // also joins neighbours such as 2..5 and 6..9.
  std::sort(runs.begin(), runs.end());
  std::uint32_t k = 0;
  for (std::size_t i = 0; i < runs.size();) {
    auto [first, last] = runs[i];
    for (++i; i < runs.size() && runs[i].first <= last + 1; ++i) last = std::max(last, runs[i].second);
    addRun(table, a, b, n, first, last, glm::dvec2(size));
    addQuad(k++);
  }
  return k;
}

void ScratchCardRenderer::addRun(const BrushLineTable& table, glm::dvec2 a, glm::dvec2 b, std::int64_t n,
                                 std::int64_t first, std::int64_t last, glm::dvec2 size) {
  // Texels of the brush picture per surface pixel (negative where the stamp
  // is mirrored): the table's frame is the picture's.
  const auto brush = scratchCard->Eraser->mainTexture();
  const glm::dvec2 texelsPerPixel = glm::dvec2(brush->width(), brush->height()) / size;
  const glm::dvec2 along = (b - a) * texelsPerPixel;
  // Not zero, since a line with n > 0 is at least a pixel long. A 100 texel brush drawn 50 pixels
  // wide has 2 texels per pixel, so 30 pixels with 15 stamps give length 60 and spacing 4.
  const double length = glm::length(along);
  const double spacing = length / static_cast<double>(n);
  const glm::dvec2 direction = along / length, across(-direction.y, direction.x);
  const glm::dvec2 anchor = a + (b - a) * (static_cast<double>(first) / static_cast<double>(n));
  const double stamps = static_cast<double>(last - first + 1);
  // The run extends half a spacing beyond its outer stamps: three stamps at 0, 4 and 8 cover -2 to
  // 10.
  const double before = 0.5 * spacing, after = stamps * spacing - 0.5 * spacing;
  const double r = table.radius, reach = table.reach, entry = table.spacing;
  // All four corners carry the same value, so interpolation leaves it constant over the quad.
  const glm::vec4 segment(static_cast<float>(before / entry), static_cast<float>(after / entry),
                          static_cast<float>(1.0 / spacing), 0.0f);
  // Corners in the order of quadCorners: s from before the first stamp's
  // reach to beyond the last one's, w across the whole reach.
  const glm::dvec2 places[4] = {
      {-reach - before, reach}, {after + reach, reach}, {after + reach, -reach}, {-reach - before, -reach}};
  for (const glm::dvec2& place : places) {
    const glm::dvec2 texels = place.x * direction + place.y * across;
    const glm::dvec2 at = (anchor + texels / texelsPerPixel) / glm::dvec2(imageSize);
    lineVertices_.emplace_back(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f);
    // Shifted by the radius, so that this coordinate is 0 one radius before the first stamp's
    // centre.
    lineUVs_.emplace_back(static_cast<float>((place.x + r) / entry), static_cast<float>(place.y / entry));
    lineColors_.push_back(segment);
  }
}

const BrushLineTable* ScratchCardRenderer::lineTable() {
  const auto brush = scratchCard->Eraser->mainTexture();
  // A picture that yields no table is remembered too, as an empty one, so its pixels are not read
  // again for each line.
  if (!lineTable_.made(brush)) {
    // The last table made serves every renderer (a card set up again, a
    // screen opened again) while its picture lives.
    static MadeTable last;
    if (!last.made(brush)) {
      last = {brush, brush->filterMode(), brush->wrapMode(), std::nullopt};
      std::vector<std::uint8_t> rgba;
      if (pel::texturePixels(*brush, rgba))
        last.table = BrushLineTable::build(rgba, brush->width(), brush->height(), brush->filterMode(), brush->wrapMode());
    }
    lineTable_ = last;
    if (lineTable_.table) {
      scratchCard->Eraser->setTexture(LineTexProperty, lineTable_.table->texture);
      scratchCard->Eraser->setVector(
          LineTableProperty, glm::vec4(static_cast<float>(2 * BrushLineTable::kSamples - 1),
                                       static_cast<float>(BrushLineTable::kSamples), lineTable_.table->valueScale, 0.0f));
    }
  }
  return lineTable_.table ? &*lineTable_.table : nullptr;
}

bool ScratchCardRenderer::MadeTable::made(const std::shared_ptr<pel::Texture>& picture) const {
  // The weak pointer does not keep the picture alive; once it is gone, lock() gives null, which
  // matches no living picture. A table whose texture is no longer valid counts as not made and is
  // built again.
  return brush.lock() == picture && filter == picture->filterMode() && wrap == picture->wrapMode() &&
         (!table || table->texture->valid());
}

void ScratchCardRenderer::FillRenderTargetWithColor(glm::vec4 color) {
  clearLines();  // batched lines would land under the fill: gone with it
  if (!commandList) return;
  commandList->clear();
  commandList->setRenderTarget(rti);
  commandList->clearColor(color);
  commandList->execute();
}

void ScratchCardRenderer::Release() {
  // Each pointer is reset after its release, so the destructor finds nothing left to do after an
  // explicit call. Without the command list, drawIntoMask() and FillRenderTargetWithColor() draw
  // nothing.
  if (commandList) commandList->clear();
  commandList.reset();
  if (meshHole) meshHole->release();
  meshHole.reset();
  if (meshLine) meshLine->release();
  meshLine.reset();
}
