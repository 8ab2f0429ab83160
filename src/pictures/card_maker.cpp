#include "pictures/card_maker.h"

#include "pictures/line_art_filter.h"
#include "pictures/pictures_log.h"
#include "platform/render/command_list.h"
#include "platform/render/png_codec.h"
#include "platform/render/render_target.h"

namespace pel::own {

AddResult addCard(const LineArtFilter& filter, std::int32_t& id) {
  if (!filter.valid()) return AddResult::StorageFailed;
  std::vector<std::uint8_t> cover, tile;
  std::shared_ptr<RenderTarget> tileTarget = RenderTarget::create(kTileWidth, kTileHeight);
  copyToTarget(filter.cover(), tileTarget);
  if (!filter.cover()->readRgba8(cover) || !tileTarget->readRgba8(tile)) {
    log::error(pictures_log::kWriteFailed, "the cover could not be read back");
    return AddResult::StorageFailed;
  }
  tileTarget->release();
  const std::vector<std::uint8_t> coverPng = png::encodeRgba8(cover, LineArtFilter::kWidth, LineArtFilter::kHeight);
  const std::vector<std::uint8_t> tilePng = png::encodeRgba8(tile, kTileWidth, kTileHeight);
  if (coverPng.empty() || tilePng.empty()) return AddResult::StorageFailed;
  return add(coverPng, tilePng, id);
}

}  // namespace pel::own
