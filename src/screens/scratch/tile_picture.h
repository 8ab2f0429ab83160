// TilePicture: makes the gallery tile of a saved scratch state.
//
// Make() (bound to ScratchUI's onSaved) draws what the card shows, the
// cover over the background pattern (Background's sprite) wherever the mask
// has not scratched it away, small (kTileWidth x kTileHeight, tile_picture
// shader) on the GPU, reads the few pixels back and writes them as PNG to
// tilePicturePath(selected item) through a temporary file and a rename. A
// card without a mask or cover, a missing pattern, or a failed write is an
// error line and leaves any earlier tile picture as it was. Nothing else
// runs on a frame.
#pragma once

#include <memory>

#include "platform/render/material.h"
#include "platform/render/render_target.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class ScratchCard;

namespace pel {

class SpriteRenderer;

class TilePicture : public Component {
 public:
  ScratchCard* Card = nullptr;
  SpriteRenderer* Background = nullptr;

  static void describe(TypeBuilder<TilePicture>& t);

  void onDestroyed() override;

  // Writes the selected picture's tile picture (or an error line).
  void Make();

 private:
  std::shared_ptr<Material> material_;
  std::shared_ptr<RenderTarget> target_;
};

}  // namespace pel
