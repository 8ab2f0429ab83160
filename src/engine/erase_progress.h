// EraseProgress: measures how much of a ScratchCard's mask is scratched away
// (0 nothing .. 1 everything) and tells listeners.
//
// Screen-open: takes the card's mode, makes its command list ("EraseProgress")
// and its unit-square quad. Frame tick: a change of the card's Mode re-arms
// completion; when the card's IsScratched is set and completion is not
// reached, UpdateProgress() measures.
//
// A measure is one pass on the GPU and one read-back: the card's Progress
// material (its "_MainTex" is the mask) is drawn into percentRenderTarget, a
// texel for each 16 x 16 block of the mask, each holding the block's sums as
// whole numbers, in bands of a few block rows side by side so that the
// renderer's threads share the work (the passes' contract and the layout are
// in content/shaders/scratch_progress.glsl); those texels are read back and
// added up here. Only the blocks the mask changed in since the last measure are
// drawn and read again (the mask target notes its changes; this meter is
// their one reader): one glReadPixels of the box round them; the sums of the
// others are kept. A new target, a count, or a change everywhere redraw and
// read them all; a measure after no change draws nothing. The progress is the
// scratched share rounded to the nearest 1/255. Every texel counts, unless
// the shader reads the cover ("_SourceTex", the cut-off variant): then its
// pass 1 counts the covered texels, once for each cover and mask size.
//
// The same pass measures the picture's lines when the Progress material
// holds a line weight picture ("_LineWeightTex", see LineWeightTexProperty):
// the share of the line weight scratched away, GetLineProgress(), in steps
// of 1/65535, from the same texels (their second sum). The whole line weight
// is counted once per weight picture and mask size (pass 1 again). Without a
// weight picture, or with one that weighs nothing, GetLineProgress() is the
// whole-card progress. The weight picture's format: red = the weight of a
// pixel (0..255, the line's coverage), any size of the cover's proportions;
// each mask texel takes the weight texel nearest to its centre. After every
// measure OnProgress is raised; if OnCompleted has handlers and the value is
// exactly the mode's end value (1 for Erase, 0 for Restore), OnCompleted is
// raised once and measuring stops until ResetProgress() or a mode change.
// While completed, UpdateProgress() draws but leaves the value and the events
// alone; only the lines' share follows what it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/handler_list.h"
#include "engine/scratch_enums.h"
#include "platform/render/command_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class ScratchCard;

class EraseProgress : public pel::Component {
 public:
  using ProgressHandler = pel::HandlerList<void(float)>;

  // Passes of the progress shaders, and the mask texels a sums texel covers
  // along each side.
  static constexpr int BlockSumPass = 0;
  static constexpr int BlockCountPass = 1;
  static constexpr int BlockSize = 16;
  static constexpr const char* LineWeightTexProperty = "_LineWeightTex";
  static constexpr const char* LineWeightsProperty = "_LineWeights";
  static constexpr const char* BandRowsProperty = "_BandRows";

  static void describe(pel::TypeBuilder<EraseProgress>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

  float GetProgress() const { return currentProgress; }
  // The share of the line weight scratched away as of the last measure (the
  // whole-card progress when the card has no line weights).
  float GetLineProgress() const { return linesMeasured_ ? lineProgress_ : currentProgress; }
  // Whether the last measure measured the lines.
  bool MeasuresLines() const { return linesMeasured_; }
  // Draws and measures now, whatever the card's state.
  void UpdateProgress();
  // Re-arms measuring and completion.
  void ResetProgress() { isCompleted = false; }

  ScratchCard* Card = nullptr;
  ProgressHandler OnProgress;
  ProgressHandler OnCompleted;
  ScratchMode scratchMode = ScratchMode::Erase;
  std::shared_ptr<pel::RenderTarget> percentRenderTarget;
  std::shared_ptr<pel::RenderTarget> rti;
  std::unique_ptr<pel::CommandList> commandList;
  std::shared_ptr<pel::Mesh> mesh;
  float currentProgress = 0.0f;
  bool isCompleted = false;

 private:
  struct Counts {
    std::uint64_t texels = 0;      // mask texels that count
    std::uint64_t lineWeight = 0;  // the whole line weight (0 without weights)
  };

  // Makes percentRenderTarget for a mask of this size (when that changed).
  void makeSumsTarget(int maskWidth, int maskHeight);
  void releaseSumsTarget();
  // The line weight picture of the Progress material, or null.
  std::shared_ptr<pel::Texture> lineWeights() const;
  // How many mask texels count and the whole line weight (measured once per
  // cover, weight picture and mask size when the shader needs them).
  Counts counts(const pel::Texture& mask, const std::shared_ptr<pel::Texture>& weights);
  // Draws the sums of the blocks the mask changed in (all with
  // `everywhere`) and returns the box of sums texels to read again (empty
  // when nothing changed).
  glm::ivec4 drawChangedBlocks(const pel::RenderTarget::Changes& changes, bool everywhere);
  // Reads the sums texels of `area` back and updates the totals.
  void readSums(glm::ivec4 area);
  void readValue(bool lines);

  int sumsWidth_ = 0;   // the mask size percentRenderTarget was made for
  int sumsHeight_ = 0;
  // Its layout: the mask's blocks across, and the block rows of each band.
  int blocksWide_ = 0;
  int bandRows_ = 1;
  // Whether the sums texels (and blockSums_) hold the mask as of the last
  // measure, and whether they hold line sums.
  bool sumsCurrent_ = false;
  bool sumsLines_ = false;
  // Each block's sums as read back (mask sum | line sum << 16), and their totals.
  std::vector<std::uint32_t> blockSums_;
  std::uint64_t maskTotal_ = 0;
  std::uint64_t lineTotal_ = 0;
  std::vector<std::uint8_t> readBytes_;
  std::shared_ptr<pel::Mesh> changedMesh_;
  std::vector<glm::vec3> changedVertices_;
  std::vector<std::uint32_t> changedIndices_;
  bool counted_ = false;
  std::weak_ptr<pel::Texture> countedSource_;
  std::weak_ptr<pel::Texture> countedWeights_;
  int countedWidth_ = 0;
  int countedHeight_ = 0;
  Counts countedValues_;
  Counts measuredCounts_;
  float lineProgress_ = 0.0f;
  bool linesMeasured_ = false;
};

