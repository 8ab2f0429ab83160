// ScratchCardRenderer: the GPU side of one ScratchCard.
//
// Creates the card's mask render target (picture size divided by the card's
// quality, RGBA8) and binds it as "_MaskTex" of the surface material and
// "_MainTex" of the progress material (and the surface picture as
// "_SourceTex" when the progress shader has it). Draws holes and lines of
// brush stamps into the mask in mask coordinates (the picture is the unit
// square, origin bottom-left) with the card's Eraser material. A stamp
// covers the brush picture's size times BrushScale in surface pixels
// (BrushStamp); the stamps of a line lie one mask pixel apart, and a line of
// any length costs at most what can reach the picture (stamps that cannot
// touch it are not drawn).
// Between BeginLines() and EndLines() lines are batched and drawn together;
// a hole, EndLines() or a line too far from the batch draws the batch first.
// What changes how a stamp draws (the mode's blend, the brush picture) must
// come after EndLines(). IsScratched rises with every draw that stamped
// something; the card clears it. The renderer owns its GPU objects, not the
// target.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/brush_line_table.h"
#include "engine/scratch_enums.h"
#include "platform/render/command_list.h"
#include "platform/render/geometry.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"

class ScratchCard;

class ScratchCardRenderer {
 public:
  static constexpr const char* MaskTexProperty = "_MaskTex";
  static constexpr const char* MainTexProperty = "_MainTex";
  static constexpr const char* SourceTexProperty = "_SourceTex";
  static constexpr const char* LineTexProperty = "_LineTex";
  static constexpr const char* LineTableProperty = "_LineTable";
  // Passes of the brush shader: one stamp, a whole line of stamps.
  static constexpr int kStampPass = 0;
  static constexpr int kLinePass = 1;

  explicit ScratchCardRenderer(ScratchCard& card);
  ~ScratchCardRenderer();
  ScratchCardRenderer(const ScratchCardRenderer&) = delete;
  ScratchCardRenderer& operator=(const ScratchCardRenderer&) = delete;

  void SetImageSize(glm::vec2 size) { imageSize = size; }
  // Creates a new mask render target for the card (releasing the one it
  // replaces) and binds it to the card's materials.
  void CreateRenderTarget();
  // One stamp centred on a surface position (pixels).
  void ScratchHole(glm::vec2 position);
  // Stamps from one surface position towards another, the end excluded.
  void ScratchLine(glm::vec2 startPosition, glm::vec2 endPosition);
  // Batches the lines that follow until EndLines(), which draws them.
  void BeginLines();
  void EndLines();
  bool batching() const { return batching_; }
  // How much larger than its lines' own boxes a batch's box may grow, and
  // the area (surface pixels) it may grow by anyway.
  static constexpr double kBatchSpread = 4.0;
  static constexpr double kBatchSlack = 64.0 * 64.0;
  // Sets every mask pixel to `color`; IsScratched is left alone.
  void FillRenderTargetWithColor(glm::vec4 color);
  // Releases the command list and both meshes.
  void Release();
  // Whether a corner of `rect` (mask coordinates) lies in the unit square.
  bool IsInBounds(const pel::Rect& rect) const;
  // Stamps a line of this length in surface pixels gets at a quality: one per
  // mask pixel of length, the whole pixels of length divided by the divisor
  // (0 for a length that is not a finite number).
  static std::int64_t StampCount(double length, Quality quality);

  bool IsScratched = false;
  ScratchCard* scratchCard;
  std::shared_ptr<pel::Mesh> meshHole;
  std::shared_ptr<pel::Mesh> meshLine;
  std::unique_ptr<pel::CommandList> commandList;
  std::shared_ptr<pel::RenderTarget> rti;
  pel::Bounds localBounds;
  glm::vec2 imageSize{0.0f};

 private:
  // The stamp's size in surface pixels; false (after one error line) when the
  // brush material has no brush picture (there is no stamp size then).
  bool stampSize(glm::vec2& size);
  // The stamp rectangle in mask coordinates for a stamp of that size.
  pel::Rect stampRect(glm::vec2 centre, glm::vec2 size) const;
  void drawIntoMask(const std::shared_ptr<pel::Mesh>& mesh, int pass);
  // The line table of the current brush picture, made when the picture (or
  // how it is sampled) changed; null when the picture is not round or its
  // pixels cannot be had.
  const BrushLineTable* lineTable();
  // A line's n stamps from a to b (surface pixels) of a stamp of `size` into
  // the line buffers: one quad per stamp, or one quad per run of stamps from
  // the table; the number of quads.
  std::uint32_t stampedLine(glm::dvec2 a, glm::dvec2 b, std::int64_t n, glm::vec2 size);
  std::uint32_t sweptLine(const BrushLineTable& table, glm::dvec2 a, glm::dvec2 b, std::int64_t n, glm::vec2 size);
  // The indices of the k-th quad of the line being added.
  void addQuad(std::uint32_t k);
  void clearLines();
  // Draws the lines in the line buffers, if any, and empties them.
  void drawLines();
  // One quad drawing the stamps first..last of the n stamps from a to b.
  void addRun(const BrushLineTable& table, glm::dvec2 a, glm::dvec2 b, std::int64_t n, std::int64_t first,
              std::int64_t last, glm::dvec2 size);

  // Reused for every line, so a line allocates nothing once they have grown.
  std::vector<glm::vec3> lineVertices_;
  std::vector<glm::vec4> lineColors_;
  std::vector<glm::vec2> lineUVs_;
  std::vector<std::uint32_t> lineIndices_;
  bool reportedNoBrush_ = false;
  bool batching_ = false;
  std::uint32_t quadBase_ = 0;
  int batchPass_ = kStampPass;
  glm::dvec4 batchBox_{0.0};
  double batchArea_ = 0.0;
  // A line table and the picture (as sampled) it was made of.
  struct MadeTable {
    std::weak_ptr<pel::Texture> brush;
    pel::FilterMode filter = pel::FilterMode::Bilinear;
    pel::WrapMode wrap = pel::WrapMode::Clamp;
    std::optional<BrushLineTable> table;
    bool made(const std::shared_ptr<pel::Texture>& picture) const;
  };
  MadeTable lineTable_;
};
