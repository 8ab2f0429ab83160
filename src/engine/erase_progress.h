// EraseProgress: measures how much of a ScratchCard's mask is scratched away
// (0 nothing .. 1 everything) and tells listeners.
//
// Screen-open: takes the card's mode, makes its command list ("EraseProgress"),
// its 1 x 1 RGBA8 result target and its unit-square quad. Frame tick: a change
// of the card's Mode re-arms completion; when the card's IsScratched is set
// and completion is not reached, UpdateProgress() measures.
//
// A measure runs on the GPU in one command list: the card's Progress material
// (its "_MainTex" is the mask) is drawn through a chain of reduction targets,
// each an eighth of the previous one's size in both directions, down to at
// most 1024 texels (none when the mask has no more): its shader's pass 0
// reduces the mask, pass 1 each further level (read in place of "_MainTex"),
// pass 2 sums the last level into the result pixel, divided by the number of
// mask texels that count ("_TexelCount"); pass 3 does that straight from a
// mask of at most 1024 texels. The contract of the passes is in
// content/shaders/scratch_progress.glsl. Every texel counts, unless the
// shader reads the cover ("_SourceTex", the cut-off variant): then its passes
// 4 to 6 count the covered texels, once for each cover and mask size. The
// first level is drawn again only over the blocks where the mask changed
// since the last measure (the mask target notes its changes; this meter is
// their one reader); a new chain, a count, or a change everywhere redraw it
// whole. Only
// the result pixel (4 bytes) is read back; its red channel, in steps of
// 1/255, is the progress.
//
// The same passes measure the picture's lines when the Progress material
// holds a line weight picture ("_LineWeightTex", see LineWeightTexProperty):
// the share of the line weight scratched away, GetLineProgress(), in steps
// of 1/65535, read from the same result pixel (green and blue). The levels
// are then twice as wide, the line sums beside the mask sums; the whole
// line weight is counted once per weight picture and mask size (passes 4 to
// 6 again, into a 2 x 1 count target). Without a weight picture, or with one
// that weighs nothing, GetLineProgress() is the whole-card progress. The
// weight picture's format: red = the weight of a pixel (0..255, the line's
// coverage), any size of the cover's proportions; each mask texel takes the
// weight texel nearest to its centre. After every measure OnProgress is raised; if
// OnCompleted has handlers and the value is exactly the mode's end value (1
// for Erase, 0 for Restore), OnCompleted is raised once and measuring stops
// until ResetProgress() or a mode change. While completed, UpdateProgress()
// draws but leaves the value and the events alone.
#pragma once

#include <memory>
#include <vector>

#include "engine/handler_list.h"
#include "engine/scratch_enums.h"
#include "platform/render/command_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_target.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class ScratchCard;

class EraseProgress : public pel::Component {
 public:
  using ProgressHandler = pel::HandlerList<void(float)>;

  // Passes of the progress shaders.
  static constexpr int FirstReductionPass = 0;
  static constexpr int ReductionPass = 1;
  static constexpr int ResultPass = 2;
  static constexpr int MaskResultPass = 3;
  static constexpr int CountPass = 4;
  static constexpr int CountTotalPass = 5;
  static constexpr int MaskCountPass = 6;
  static constexpr const char* TexelCountProperty = "_TexelCount";
  static constexpr const char* LineWeightTexProperty = "_LineWeightTex";
  static constexpr const char* LineWeightsProperty = "_LineWeights";
  static constexpr const char* LineWeightTotalProperty = "_LineWeightTotal";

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
    double texels = 0.0;      // mask texels that count
    double lineWeight = 0.0;  // the whole line weight (0 without weights)
  };

  // Makes the reduction targets for a mask of this size, twice as wide with
  // `lines` (when that changed).
  void buildChain(int maskWidth, int maskHeight, bool lines);
  void releaseChain();
  // Draws the chain's levels, the first with `firstPass`, into the command list.
  void reduce(int firstPass);
  // The line weight picture of the Progress material, or null.
  std::shared_ptr<pel::Texture> lineWeights() const;
  // How many mask texels count and the whole line weight (measured once per
  // cover, weight picture and mask size when the shader needs them).
  Counts counts(const pel::Texture& mask, const std::shared_ptr<pel::Texture>& weights);
  // Fills the mesh of the first level's texels whose blocks `changes` touch.
  void changedBlocks(const pel::RenderTarget::Changes& changes, const pel::RenderTarget& level);
  void readValue(bool lines);

  std::vector<std::shared_ptr<pel::RenderTarget>> levels_;
  std::shared_ptr<pel::ReadableTexture> readback_;
  int chainWidth_ = 0;
  int chainHeight_ = 0;
  bool chainLines_ = false;
  // Whether the levels hold the sums of the mask as of the last measure.
  bool levelsCurrent_ = false;
  std::shared_ptr<pel::Mesh> changedMesh_;
  std::vector<glm::vec3> changedVertices_;
  std::vector<std::uint32_t> changedIndices_;
  bool counted_ = false;
  std::weak_ptr<pel::Texture> countedSource_;
  std::weak_ptr<pel::Texture> countedWeights_;
  int countedWidth_ = 0;
  int countedHeight_ = 0;
  Counts countedValues_;
  std::shared_ptr<pel::RenderTarget> countTarget_;
  std::shared_ptr<pel::ReadableTexture> countReadback_;
  float lineProgress_ = 0.0f;
  bool linesMeasured_ = false;
};
