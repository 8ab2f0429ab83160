// A scratch screen for the benchmarks, on the program's one headless context
// (1024 x 1024 screen; the shaders the resource cache holds belong to it): an
// orthographic camera that shows exactly a 1024 x 1024 sprite
// surface (one screen pixel per surface pixel), the card with its progress
// meter and manager, a soft round 64 x 64 brush, and input from the facade.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "platform/render/headless_context.h"
#include "platform/render/readable_texture.h"
#include "platform/runtime/engine.h"

namespace bench {

constexpr int kCardSize = 1024;
constexpr int kBrushSize = 64;

// Alpha of the soft round brush at (x, y) of its kBrushSize square, 0..255.
std::uint8_t brushAlpha(int x, int y);

class ScratchScreen {
 public:
  // A card whose picture is `pictureSize` pixels square.
  explicit ScratchScreen(Quality quality = Quality::High, int pictureSize = kCardSize);
  ~ScratchScreen();

  // Waits for the GPU by reading one mask pixel back, as a measure does.
  void sync();
  // Fills the mask with reproducible random strokes.
  void scribble();

  pel::Engine& engine() { return *engine_; }
  ScratchCard& card() { return *card_; }
  EraseProgress& progress() { return *progress_; }

 private:
  std::shared_ptr<pel::ReadableTexture> pixel_;
  std::unique_ptr<pel::Engine> engine_;
  ScratchCard* card_ = nullptr;
  EraseProgress* progress_ = nullptr;
};

}  // namespace bench
