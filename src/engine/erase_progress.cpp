#include "engine/erase_progress.h"

#include "engine/mesh_generator.h"
#include "engine/scratch_card.h"
#include "platform/log/log.h"

namespace {
// Each reduction pass sums 4 x 4 blocks (the shaders' kBlock); the result
// pass reads a last level of at most this many texels.
constexpr int kBlock = 4;
constexpr int kResultTexels = 1024;

int blocks(int n) { return (n + kBlock - 1) / kBlock; }
}  // namespace

void EraseProgress::describe(pel::TypeBuilder<EraseProgress>& t) {
  t.field("Card", &EraseProgress::Card)
      .op("UpdateProgress", &EraseProgress::UpdateProgress)
      .op("ResetProgress", &EraseProgress::ResetProgress);
}

void EraseProgress::onScreenOpen() {
  if (!Card) pel::log::error("EraseProgress: Card is not set on " + object().name());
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
  if (percentRenderTarget) percentRenderTarget->release();
  percentRenderTarget.reset();
  rti.reset();
  releaseChain();
  if (mesh) mesh->release();
  mesh.reset();
  commandList.reset();
  readback_.reset();
}

void EraseProgress::buildChain(int maskWidth, int maskHeight) {
  if (maskWidth == chainWidth_ && maskHeight == chainHeight_ && !levels_.empty()) return;
  releaseChain();
  // Every level holds two halves side by side: sums on the left, counts on
  // the right; the chain ends at a level small enough for the result pass.
  int half = blocks(maskWidth), height = blocks(maskHeight);
  for (;;) {
    levels_.push_back(pel::RenderTarget::create(2 * half, height));
    if (2 * half * height <= kResultTexels) break;
    half = blocks(half);
    height = blocks(height);
  }
  chainWidth_ = maskWidth;
  chainHeight_ = maskHeight;
}

void EraseProgress::releaseChain() {
  for (auto& level : levels_) level->release();
  levels_.clear();
  chainWidth_ = chainHeight_ = 0;
}

void EraseProgress::UpdateProgress() {
  if (!commandList || !Card || !Card->Progress) return;
  const std::shared_ptr<pel::Material>& progress = Card->Progress;
  const std::shared_ptr<pel::Texture> mask = progress->mainTexture();
  const bool measurable = mask && mask->valid();
  commandList->clear();
  if (measurable) {
    buildChain(mask->width(), mask->height());
    for (size_t i = 0; i < levels_.size(); ++i) {
      commandList->setRenderTarget(levels_[i]);
      if (i == 0)
        commandList->drawMesh(mesh, glm::mat4(1.0f), progress, FirstReductionPass);
      else
        commandList->drawMesh(mesh, glm::mat4(1.0f), progress, ReductionPass, levels_[i - 1]);
    }
  }
  commandList->setRenderTarget(rti);
  commandList->clearColor(glm::vec4(0.0f));
  if (measurable) commandList->drawMesh(mesh, glm::mat4(1.0f), progress, ResultPass, levels_.back());
  commandList->execute();
  readValue();
}

void EraseProgress::readValue() {
  if (isCompleted) return;
  const std::shared_ptr<pel::RenderTarget> previous = pel::RenderTarget::active();
  pel::RenderTarget::setActive(percentRenderTarget);
  readback_->readPixels(0, 0, 1, 1, 0, 0);
  pel::RenderTarget::setActive(previous);
  currentProgress = readback_->getPixel(0, 0).r;
  OnProgress(currentProgress);
  if (OnCompleted.empty()) return;
  const float end = Card->Mode() == ScratchMode::Erase ? 1.0f : 0.0f;
  if (currentProgress == end) {
    OnCompleted(currentProgress);
    isCompleted = true;
  }
}
