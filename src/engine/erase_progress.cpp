#include "engine/erase_progress.h"

#include <cmath>

#include "engine/engine_log.h"
#include "engine/mesh_generator.h"
#include "engine/scratch_card.h"
#include "platform/runtime/object.h"

namespace {
// Each reduction pass sums 8 x 8 blocks (the shaders' kBlock); the result
// pass reads a last level (or a mask) of at most this many texels.
constexpr int kBlock = 8;
constexpr int kResultTexels = 1024;

bool small(int width, int height) { return static_cast<long long>(width) * height <= kResultTexels; }

int blocks(int n) { return (n + kBlock - 1) / kBlock; }
}  // namespace

void EraseProgress::describe(pel::TypeBuilder<EraseProgress>& t) {
  t.field("Card", &EraseProgress::Card)
      .op("UpdateProgress", &EraseProgress::UpdateProgress)
      .op("ResetProgress", &EraseProgress::ResetProgress);
}

void EraseProgress::onScreenOpen() {
  if (!Card) pel::log::error(pel::engine_log::kProgressWithoutCard, object().name());
  if (Card) scratchMode = Card->Mode();
  commandList = std::make_unique<pel::CommandList>("EraseProgress");
  percentRenderTarget = pel::RenderTarget::create(1, 1);
  rti = percentRenderTarget;
  mesh = MeshGenerator::GenerateQuad(glm::vec3(1.0f), glm::vec3(0.0f));
  readback_ = pel::ReadableTexture::create(1, 1);
}

void EraseProgress::onFrame() {
  if (!Card) return;
  if (Card->Mode() != scratchMode) {
    isCompleted = false;
    scratchMode = Card->Mode();
  }
  if (Card->IsScratched() && !isCompleted) UpdateProgress();
}

void EraseProgress::onDestroyed() {
  if (changedMesh_) changedMesh_->release();
  changedMesh_.reset();
  if (countTarget_) countTarget_->release();
  countTarget_.reset();
  countReadback_.reset();
  if (percentRenderTarget) percentRenderTarget->release();
  percentRenderTarget.reset();
  rti.reset();
  releaseChain();
  if (mesh) mesh->release();
  mesh.reset();
  commandList.reset();
  readback_.reset();
}

void EraseProgress::buildChain(int maskWidth, int maskHeight, bool lines) {
  if (maskWidth == chainWidth_ && maskHeight == chainHeight_ && lines == chainLines_) return;
  levelsCurrent_ = false;
  releaseChain();
  // Levels down to one small enough for the result pass; none when the mask
  // itself is. With lines each level holds two of them side by side.
  int width = maskWidth, height = maskHeight;
  while (!small(width, height)) {
    width = blocks(width);
    height = blocks(height);
    levels_.push_back(pel::RenderTarget::create(lines ? 2 * width : width, height));
  }
  chainWidth_ = maskWidth;
  chainHeight_ = maskHeight;
  chainLines_ = lines;
}

void EraseProgress::releaseChain() {
  for (auto& level : levels_) level->release();
  levels_.clear();
  chainWidth_ = chainHeight_ = 0;
  chainLines_ = false;
}

void EraseProgress::reduce(int firstPass) {
  for (size_t i = 0; i < levels_.size(); ++i) {
    commandList->setRenderTarget(levels_[i]);
    if (i == 0)
      commandList->drawMesh(mesh, glm::mat4(1.0f), Card->Progress, firstPass);
    else
      commandList->drawMesh(mesh, glm::mat4(1.0f), Card->Progress, ReductionPass, levels_[i - 1]);
  }
}

std::shared_ptr<pel::Texture> EraseProgress::lineWeights() const {
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  if (!progress->hasProperty(LineWeightTexProperty)) return nullptr;
  std::shared_ptr<pel::Texture> weights = progress->texture(LineWeightTexProperty);
  return weights && weights->valid() ? weights : nullptr;
}

EraseProgress::Counts EraseProgress::counts(const pel::Texture& mask, const std::shared_ptr<pel::Texture>& weights) {
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  const double all = static_cast<double>(mask.width()) * static_cast<double>(mask.height());
  const bool cutOff = progress->hasProperty(ScratchCardRenderer::SourceTexProperty);
  if (!cutOff && !weights) return {all, 0.0};
  // Covered texels and the line weight depend only on the cover, the weight
  // picture and the mask's size, so they are counted once for each.
  const std::shared_ptr<pel::Texture> source =
      cutOff ? progress->texture(ScratchCardRenderer::SourceTexProperty) : nullptr;
  if (counted_ && countedSource_.lock() == source && countedWeights_.lock() == weights &&
      countedWidth_ == mask.width() && countedHeight_ == mask.height())
    return countedValues_;
  if (!countTarget_) {
    countTarget_ = pel::RenderTarget::create(2, 1);
    countReadback_ = pel::ReadableTexture::create(2, 1);
  }
  buildChain(mask.width(), mask.height(), weights != nullptr);
  progress->setFloat(LineWeightsProperty, weights ? 1.0f : 0.0f);
  commandList->clear();
  if (levels_.empty()) {
    commandList->setRenderTarget(countTarget_);
    commandList->drawMesh(mesh, glm::mat4(1.0f), progress, MaskCountPass);
  } else {
    reduce(CountPass);
    levelsCurrent_ = false;  // the first level holds counts now
    commandList->setRenderTarget(countTarget_);
    commandList->drawMesh(mesh, glm::mat4(1.0f), progress, CountTotalPass, levels_.back());
  }
  commandList->execute();
  const std::shared_ptr<pel::RenderTarget> previous = pel::RenderTarget::active();
  pel::RenderTarget::setActive(countTarget_);
  countReadback_->readPixels(0, 0, 2, 1, 0, 0);
  pel::RenderTarget::setActive(previous);
  const auto unpack = [this](int x) {
    const glm::vec4 packed = countReadback_->getPixel(x, 0);
    double count = 0.0, unit = 1.0;
    for (int c = 0; c < 4; ++c, unit *= 256.0) count += std::round(packed[c] * 255.0f) * unit;
    return count;
  };
  counted_ = true;
  countedSource_ = source;
  countedWeights_ = weights;
  countedWidth_ = mask.width();
  countedHeight_ = mask.height();
  countedValues_ = {cutOff ? unpack(0) : all, weights ? unpack(1) : 0.0};
  return countedValues_;
}

void EraseProgress::UpdateProgress() {
  if (!commandList || !Card || !Card->Progress) return;
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  const std::shared_ptr<pel::Texture> mask = progress->mainTexture();
  const bool measurable = mask && mask->valid();
  bool lines = false;
  if (measurable) {
    const std::shared_ptr<pel::Texture> weights = lineWeights();
    const Counts counted = counts(*mask, weights);
    lines = weights && counted.lineWeight > 0.0;
    buildChain(mask->width(), mask->height(), lines);
    progress->setFloat(TexelCountProperty, static_cast<float>(counted.texels));
    progress->setFloat(LineWeightTotalProperty, static_cast<float>(counted.lineWeight));
    progress->setFloat(LineWeightsProperty, lines ? 1.0f : 0.0f);
  }
  commandList->clear();
  if (measurable && !levels_.empty()) {
    // The first level again only where the mask changed since the last
    // measure; the (small) further levels whole.
    const auto target = std::dynamic_pointer_cast<pel::RenderTarget>(mask);
    const pel::RenderTarget::Changes changes = target ? target->takeChanges() : pel::RenderTarget::Changes{};
    commandList->setRenderTarget(levels_[0]);
    if (!levelsCurrent_ || changes.everywhere) {
      commandList->drawMesh(mesh, glm::mat4(1.0f), progress, FirstReductionPass);
    } else if (!changes.areas.empty()) {
      changedBlocks(changes, *levels_[0]);
      commandList->drawMesh(changedMesh_, glm::mat4(1.0f), progress, FirstReductionPass);
    }
    for (size_t i = 1; i < levels_.size(); ++i) {
      commandList->setRenderTarget(levels_[i]);
      commandList->drawMesh(mesh, glm::mat4(1.0f), progress, ReductionPass, levels_[i - 1]);
    }
    levelsCurrent_ = true;
  }
  commandList->setRenderTarget(rti);
  commandList->clearColor(glm::vec4(0.0f));
  if (measurable) {
    if (levels_.empty())
      commandList->drawMesh(mesh, glm::mat4(1.0f), progress, MaskResultPass);
    else
      commandList->drawMesh(mesh, glm::mat4(1.0f), progress, ResultPass, levels_.back());
  }
  commandList->execute();
  readValue(lines);
}

void EraseProgress::changedBlocks(const pel::RenderTarget::Changes& changes, const pel::RenderTarget& level) {
  if (!changedMesh_) changedMesh_ = pel::Mesh::create();
  changedVertices_.clear();
  changedIndices_.clear();
  const glm::vec2 size(static_cast<float>(level.width()), static_cast<float>(level.height()));
  // With lines the same blocks again in the right half.
  const int halves = chainLines_ ? 2 : 1;
  const float halfWidth = static_cast<float>(level.width() / halves);
  for (const glm::ivec4& area : changes.areas)
    for (int half = 0; half < halves; ++half) {
      // The first level's texels whose blocks the area touches, in its unit square.
      const glm::vec2 shift(halfWidth * static_cast<float>(half), 0.0f);
      const glm::vec2 lo = (glm::vec2(area.x / kBlock, area.y / kBlock) + shift) / size;
      const glm::vec2 hi = (glm::vec2(blocks(area.z), blocks(area.w)) + shift) / size;
      const auto k = static_cast<std::uint32_t>(changedVertices_.size());
      changedVertices_.insert(changedVertices_.end(), {{lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}, {lo.x, lo.y, 0}});
      for (std::uint32_t i : {k, k + 1, k + 2, k + 2, k + 3, k}) changedIndices_.push_back(i);
    }
  changedMesh_->clear();
  changedMesh_->setVertices(changedVertices_);
  changedMesh_->setIndices(changedIndices_);
}

void EraseProgress::readValue(bool lines) {
  if (isCompleted) return;
  const std::shared_ptr<pel::RenderTarget> previous = pel::RenderTarget::active();
  pel::RenderTarget::setActive(percentRenderTarget);
  readback_->readPixels(0, 0, 1, 1, 0, 0);
  pel::RenderTarget::setActive(previous);
  const glm::vec4 pixel = readback_->getPixel(0, 0);
  currentProgress = pixel.r;
  linesMeasured_ = lines;
  lineProgress_ = (std::round(pixel.g * 255.0f) * 256.0f + std::round(pixel.b * 255.0f)) / 65535.0f;
  OnProgress(currentProgress);
  if (OnCompleted.empty()) return;
  const float end = Card->Mode() == ScratchMode::Erase ? 1.0f : 0.0f;
  if (currentProgress == end) {
    OnCompleted(currentProgress);
    isCompleted = true;
  }
}
