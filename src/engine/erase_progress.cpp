/*
 * Measures how much of a card's mask is scratched, and the same for its weighted lines. The GPU
 * adds up blocks of mask texels into a small target, which is read back into running totals on the
 * CPU; these become shares that go out through OnProgress and OnCompleted. onFrame drives
 * UpdateProgress while the card reports scratching and completion is not reached. One target
 * serves both the block counts and the block sums, so sumsCurrent_ records whether the kept sums
 * can be updated in part; when it is false, everything is drawn and read again.
 */
#include "engine/erase_progress.h"

#include <algorithm>

#include "engine/engine_log.h"
#include "engine/mesh_generator.h"
#include "engine/scratch_card.h"
#include "platform/runtime/object.h"

namespace {
// The sums target is at most this wide (the narrowest texture limit that
// GLES 3 allows); bands grow taller for masks that would need more.
constexpr int kWidestSums = 2048;
// Block rows a band holds at least: the renderer shades 4 x 4 pixels at once.
constexpr int kBandRows = 4;

// Rounds up, so a partly filled block at the mask's edge still gets a texel.
int blocks(int n) { return (n + EraseProgress::BlockSize - 1) / EraseProgress::BlockSize; }

// The two 16-bit sums of a sums texel read back (red and green, blue and alpha).
std::uint32_t packedAt(const std::vector<std::uint8_t>& bytes, std::size_t texel) {
  // Red is the lowest byte: bytes 1, 2, 3, 0 give a low sum of 513 (1 + 2 * 256) and a high sum of
  // 3.
  const std::uint8_t* p = &bytes[texel * 4];
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint32_t low(std::uint32_t packed) { return packed & 0xFFFFu; }
std::uint32_t high(std::uint32_t packed) { return packed >> 16; }

// sum / total rounded to the nearest of `steps` steps (halves up), 0 when
// nothing counts; whole numbers throughout, so the ends are exact.
float share(std::uint64_t sum, std::uint64_t total, std::uint64_t steps) {
  if (total == 0) return 0.0f;
  // Adding total before dividing by 2 * total rounds halves up: sum 1 of total 2 in 255 steps is
  // (510 + 2) / 4 = 128, so 128 / 255. The min keeps the share at 1 or below.
  const std::uint64_t k = std::min((2 * sum * steps + total) / (2 * total), steps);
  return static_cast<float>(k) / static_cast<float>(steps);
}
}  // namespace

void EraseProgress::describe(pel::TypeBuilder<EraseProgress>& t) {
  t.field("Card", &EraseProgress::Card)
      .op("UpdateProgress", &EraseProgress::UpdateProgress)
      .op("ResetProgress", &EraseProgress::ResetProgress);
}

void EraseProgress::onScreenOpen() {
  if (!Card) pel::log::error(pel::engine_log::kProgressWithoutCard, object().name());
  // Taken here so that the first frame does not see a mode change.
  if (Card) scratchMode = Card->Mode();
  commandList = std::make_unique<pel::CommandList>("EraseProgress");
  mesh = MeshGenerator::GenerateQuad(glm::vec3(1.0f), glm::vec3(0.0f));
}

void EraseProgress::onFrame() {
  if (!Card) return;
  // A new mode has the opposite end value, so completion is lifted and measuring starts again.
  if (Card->Mode() != scratchMode) {
    isCompleted = false;
    scratchMode = Card->Mode();
  }
  if (Card->IsScratched() && !isCompleted) UpdateProgress();
}

void EraseProgress::onDestroyed() {
  if (changedMesh_) changedMesh_->release();
  changedMesh_.reset();
  releaseSumsTarget();
  if (mesh) mesh->release();
  mesh.reset();
  commandList.reset();
}

// Lays the block rows out in bands side by side, doubling the band height until the width fits. A
// mask of 300 x 100 blocks would be 7500 wide at 4 rows, 3900 at 8 and 2100 at 16; at 32 rows it
// takes 4 bands, a target of 1200 x 32.
void EraseProgress::makeSumsTarget(int maskWidth, int maskHeight) {
  if (percentRenderTarget && maskWidth == sumsWidth_ && maskHeight == sumsHeight_) return;
  releaseSumsTarget();
  const int wide = blocks(maskWidth), high = blocks(maskHeight);
  int rows = kBandRows;
  while (rows < high && wide * ((high + rows - 1) / rows) > kWidestSums) rows *= 2;
  // A mask with fewer block rows than a band gets one band of just its own height.
  rows = std::min(rows, high);
  percentRenderTarget = pel::RenderTarget::create(wide * ((high + rows - 1) / rows), rows);
  rti = percentRenderTarget;
  sumsWidth_ = maskWidth;
  sumsHeight_ = maskHeight;
  blocksWide_ = wide;
  bandRows_ = rows;
}

void EraseProgress::releaseSumsTarget() {
  if (percentRenderTarget) percentRenderTarget->release();
  percentRenderTarget.reset();
  rti.reset();
  sumsWidth_ = sumsHeight_ = 0;
  sumsCurrent_ = false;
}

std::shared_ptr<pel::Texture> EraseProgress::lineWeights() const {
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  if (!progress->hasProperty(LineWeightTexProperty)) return nullptr;
  std::shared_ptr<pel::Texture> weights = progress->texture(LineWeightTexProperty);
  return weights && weights->valid() ? weights : nullptr;
}

// Gives the divisors for the shares: the texels that count and the total line weight. With neither
// a cover picture nor weights, no drawing is needed, as every mask texel counts.
EraseProgress::Counts EraseProgress::counts(const pel::Texture& mask, const std::shared_ptr<pel::Texture>& weights) {
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  const std::uint64_t all = static_cast<std::uint64_t>(mask.width()) * static_cast<std::uint64_t>(mask.height());
  const bool cutOff = progress->hasProperty(ScratchCardRenderer::SourceTexProperty);
  if (!cutOff && !weights) return {all, 0};
  // Covered texels and the line weight depend only on the cover, the weight
  // picture and the mask's size, so they are counted once for each.
  const std::shared_ptr<pel::Texture> source =
      cutOff ? progress->texture(ScratchCardRenderer::SourceTexProperty) : nullptr;
  // The textures are remembered weakly, so this cache does not keep them alive.
  if (counted_ && countedSource_.lock() == source && countedWeights_.lock() == weights &&
      countedWidth_ == mask.width() && countedHeight_ == mask.height())
    return countedValues_;
  makeSumsTarget(mask.width(), mask.height());
  progress->setFloat(LineWeightsProperty, weights ? 1.0f : 0.0f);
  progress->setFloat(BandRowsProperty, static_cast<float>(bandRows_));
  commandList->clear();
  commandList->setRenderTarget(rti);
  commandList->drawMesh(mesh, glm::mat4(1.0f), progress, BlockCountPass);
  commandList->execute();
  sumsCurrent_ = false;  // the target holds counts now
  Counts sum;
  if (percentRenderTarget->readRgba8(readBytes_))
    for (std::size_t i = 0; i < readBytes_.size() / 4; ++i) {
      const std::uint32_t packed = packedAt(readBytes_, i);
      sum.texels += low(packed);
      sum.lineWeight += high(packed);
    }
  counted_ = true;
  countedSource_ = source;
  countedWeights_ = weights;
  countedWidth_ = mask.width();
  countedHeight_ = mask.height();
  countedValues_ = {cutOff ? sum.texels : all, weights ? sum.lineWeight : 0};
  return countedValues_;
}

void EraseProgress::UpdateProgress() {
  if (!commandList || !Card || !Card->Progress) return;
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  const std::shared_ptr<pel::Texture> mask = progress->mainTexture();
  if (!mask || !mask->valid()) {
    maskTotal_ = lineTotal_ = 0;
    sumsCurrent_ = false;
    readValue(false);
    return;
  }
  const std::shared_ptr<pel::Texture> weights = lineWeights();
  // Must come before the sums are drawn: a fresh count draws into the same target, clears
  // sumsCurrent_ and sets the same material properties, which are set again below.
  measuredCounts_ = counts(*mask, weights);
  const bool lines = weights && measuredCounts_.lineWeight > 0;
  // Still needed after counts, which can return before it makes a target.
  makeSumsTarget(mask->width(), mask->height());
  progress->setFloat(LineWeightsProperty, lines ? 1.0f : 0.0f);
  progress->setFloat(BandRowsProperty, static_cast<float>(bandRows_));
  const auto target = std::dynamic_pointer_cast<pel::RenderTarget>(mask);
  const pel::RenderTarget::Changes changes = target ? target->takeChanges() : pel::RenderTarget::Changes{};
  // Kept sums cannot be updated in part after the target held counts, after a failed read, or when
  // the line weights were switched on or off, since the untouched blocks would hold old values.
  const bool everywhere = !sumsCurrent_ || lines != sumsLines_ || changes.everywhere;
  readSums(drawChangedBlocks(changes, everywhere));
  sumsLines_ = lines;
  readValue(lines);
}

// Redraws the sums of the changed blocks and returns the box of target texels to read back, as
// left, bottom, right and top with the far ends exclusive; an empty box means nothing was drawn.
glm::ivec4 EraseProgress::drawChangedBlocks(const pel::RenderTarget::Changes& changes, bool everywhere) {
  const glm::ivec4 whole(0, 0, percentRenderTarget->width(), percentRenderTarget->height());
  if (!everywhere && changes.areas.empty()) return glm::ivec4(0);
  commandList->clear();
  commandList->setRenderTarget(rti);
  if (everywhere) {
    commandList->drawMesh(mesh, glm::mat4(1.0f), Card->Progress, BlockSumPass);
    commandList->execute();
    return whole;
  }
  // The sums texels of the blocks each area touches, band by band, as quads
  // in the target's unit square, and the box round them all.
  if (!changedMesh_) changedMesh_ = pel::Mesh::create();
  changedVertices_.clear();
  changedIndices_.clear();
  const glm::vec2 size(static_cast<float>(whole.z), static_cast<float>(whole.w));
  // Starts inside out, so the first quad's corners replace it whole.
  glm::ivec4 box(whole.z, whole.w, 0, 0);
  for (const glm::ivec4& area : changes.areas) {
    // Starts round down and ends round up, so a block the area only touches is summed again.
    const int x0 = area.x / BlockSize, x1 = blocks(area.z), y0 = area.y / BlockSize, y1 = blocks(area.w);
    for (int band = y0 / bandRows_; band * bandRows_ < y1; ++band) {
      const int shift = band * blocksWide_, top = band * bandRows_;
      // Moves block rows into their band. With 300 blocks across and 32 rows a band, blocks x 10
      // to 12, y 30 to 34 become texels (10, 30, 12, 32) in band 0 and (310, 0, 312, 2) in band 1.
      const glm::ivec4 texels(shift + x0, std::max(y0, top) - top, shift + x1, std::min(y1, top + bandRows_) - top);
      box = glm::ivec4(glm::min(glm::ivec2(box), glm::ivec2(texels)),
                       glm::max(glm::ivec2(box.z, box.w), glm::ivec2(texels.z, texels.w)));
      const glm::vec2 lo = glm::vec2(texels.x, texels.y) / size, hi = glm::vec2(texels.z, texels.w) / size;
      const auto k = static_cast<std::uint32_t>(changedVertices_.size());
      changedVertices_.insert(changedVertices_.end(),
                              {{lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}, {lo.x, lo.y, 0}});
      for (std::uint32_t i : {k, k + 1, k + 2, k + 2, k + 3, k}) changedIndices_.push_back(i);
    }
  }
  changedMesh_->clear();
  changedMesh_->setVertices(changedVertices_);
  changedMesh_->setIndices(changedIndices_);
  commandList->drawMesh(changedMesh_, glm::mat4(1.0f), Card->Progress, BlockSumPass);
  commandList->execute();
  return box;
}

// Applies the box to the totals by difference: each texel's kept sums are taken off and the new
// ones added. Unchanged texels inside the box therefore cancel out, and the unsigned totals cannot
// fall below zero, as they contain what is taken off.
void EraseProgress::readSums(glm::ivec4 area) {
  const int width = percentRenderTarget->width();
  const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(percentRenderTarget->height());
  if (!sumsCurrent_ || blockSums_.size() != texels) {
    // Zeroed sums and totals go together, so the full read that follows adds every block from
    // nothing.
    blockSums_.assign(texels, 0);
    maskTotal_ = lineTotal_ = 0;
  }
  // Cleared before the read, so a failed one leaves it false and the next update draws everywhere.
  sumsCurrent_ = false;
  if (area.z <= area.x || area.w <= area.y) {
    sumsCurrent_ = percentRenderTarget->valid();
    return;
  }
  if (!percentRenderTarget->readRgba8(area, readBytes_)) return;
  const int rowLength = area.z - area.x;
  for (int y = area.y; y < area.w; ++y)
    for (int x = area.x; x < area.z; ++x) {
      const std::uint32_t now = packedAt(readBytes_, static_cast<std::size_t>((y - area.y) * rowLength + (x - area.x)));
      std::uint32_t& kept = blockSums_[static_cast<std::size_t>(y) * width + x];
      maskTotal_ = maskTotal_ - low(kept) + low(now);
      lineTotal_ = lineTotal_ - high(kept) + high(now);
      kept = now;
    }
  sumsCurrent_ = true;
}

void EraseProgress::readValue(bool lines) {
  const float linesNow = lines ? share(lineTotal_, measuredCounts_.lineWeight, 65535) : 0.0f;
  if (isCompleted) {
    // The whole card's value and its events rest at completion, but the
    // lines' share follows a draw still: the card's value rounds to its end
    // while a few texels are a step short (an auto-reveal fading the cover
    // through 254), and the fill after it must reach the badge.
    if (lines && linesMeasured_) lineProgress_ = linesNow;
    return;
  }
  // A full mask sums to 255 a texel. With 100 texels, a sum of 25450 is 254.5 steps, which rounds
  // up to 255 and gives exactly 1.
  currentProgress = share(maskTotal_, 255 * measuredCounts_.texels, 255);
  linesMeasured_ = lines;
  lineProgress_ = linesNow;
  OnProgress(currentProgress);
  // With no listener, isCompleted stays false and later frames go on measuring.
  if (OnCompleted.empty()) return;
  const float end = Card->Mode() == ScratchMode::Erase ? 1.0f : 0.0f;
  // Exact comparison works because share returns whole steps over 255, so both ends come out as
  // exactly 0 and 1.
  if (currentProgress == end) {
    OnCompleted(currentProgress);
    isCompleted = true;
  }
}
