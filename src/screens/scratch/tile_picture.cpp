/*
 * Renders a small picture of the card off screen and stores it as a PNG. Make() runs from start to
 * end in one call: gather the three textures, draw them on a quad, read the pixels back, encode
 * them and replace the file. Each step that fails logs and returns before the file is touched. The
 * material and render target are built on first use and kept for later calls until onDestroyed.
 */
#include "screens/scratch/tile_picture.h"

#include <cstdint>
#include <vector>

#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/render/command_list.h"
#include "platform/render/mesh.h"
#include "platform/render/png_codec.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/resources.h"
#include "platform/storage/files.h"
#include "screens/scratch/scratch_screen_log.h"
#include "state/tile_pictures.h"
#include "state/util_SaveData.h"

namespace pel {

void TilePicture::describe(TypeBuilder<TilePicture>& t) {
  t.field("Card", &TilePicture::Card).field("Background", &TilePicture::Background).op("Make", &TilePicture::Make);
}

void TilePicture::onDestroyed() {
  if (target_) target_->release();
  target_.reset();
  material_.reset();
}

void TilePicture::Make() {
  const std::string path = tilePicturePath(util_SaveData::g_selectItemID);
  const std::shared_ptr<Texture> cover =
      Card && Card->ScratchSurface ? Card->ScratchSurface->mainTexture() : nullptr;
  const std::shared_ptr<Sprite> pattern = Background ? Background->sprite() : nullptr;
  // The cover is tested first because it is null when Card is null, which keeps Card->RenderTarget
  // from being reached without a card.
  if (!cover || !Card->RenderTarget || !pattern || !pattern->texture()) {
    log::error(pel::scratch_screen_log::kNothingForTile, path);
    return;
  }
  if (!material_) material_ = Material::create(Resources::load<Shader>("shaders/tile_picture"));
  if (!target_) target_ = RenderTarget::create(kTileWidth, kTileHeight);
  // Set on every call, since the material is reused while the cover, mask and pattern may have
  // changed.
  material_->setMainTexture(cover);
  material_->setTexture("_MaskTex", Card->RenderTarget);
  material_->setTexture("_PatternTex", pattern->texture());
  // The size of one tile pixel when the picture's width and height each count as 1.
  material_->setVector("_SourceStep", glm::vec4(1.0f / kTileWidth, 1.0f / kTileHeight, 0.0f, 0.0f));
  CommandList list("TilePicture");
  list.setRenderTarget(target_);
  list.clearColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  list.drawMesh(unitQuad(), glm::mat4(1.0f), material_);
  list.execute();
  std::vector<std::uint8_t> pixels;
  // A failed read becomes an empty file, so the one check below covers both reading and encoding.
  const std::vector<std::uint8_t> file =
      target_->readRgba8(pixels) ? png::encodeRgba8(pixels, kTileWidth, kTileHeight) : std::vector<std::uint8_t>{};
  if (file.empty()) {
    log::error(pel::scratch_screen_log::kTileNotReadBack, path);
    return;
  }
  const std::string folder = tilePictureFolder();
  // The folder is made only once there is a picture to put in it.
  if (!files::folderExists(folder) && !files::createFolder(folder)) {
    log::error(pel::scratch_screen_log::kFolderNotMade, folder);
    return;
  }
  if (!files::replaceAtomically(path, file)) log::error(pel::scratch_screen_log::kNotWritten, path);
}

}  // namespace pel
