/*
 * Turns the filter's last rendered cover into three PNGs and passes them to add(). Pixels go from
 * GPU targets into byte vectors and then through the encoder; a failure before add() returns
 * StorageFailed with no file written. render() must have run first, since the cover and the line
 * weights both come from what it drew.
 */
#include "pictures/card_maker.h"

#include "pictures/line_art_filter.h"
#include "pictures/pictures_log.h"
#include "platform/render/command_list.h"
#include "platform/render/png_codec.h"
#include "platform/render/render_target.h"

namespace pel::own {

AddResult addCard(LineArtFilter& filter, std::int32_t& id) {
  if (!filter.valid()) return AddResult::StorageFailed;
  std::vector<std::uint8_t> cover, tile, lines;
  std::shared_ptr<RenderTarget> tileTarget = RenderTarget::create(kTileWidth, kTileHeight);
  copyToTarget(filter.cover(), tileTarget);
  std::shared_ptr<RenderTarget> weights = filter.lineWeights();
  if (!filter.cover()->readRgba8(cover) || !tileTarget->readRgba8(tile) || !weights || !weights->readRgba8(lines)) {
    log::error(pictures_log::kWriteFailed, "the cover could not be read back");
    return AddResult::StorageFailed;
  }
  tileTarget->release();
  weights->release();
  const std::vector<std::uint8_t> coverPng = png::encodeRgba8(cover, LineArtFilter::kWidth, LineArtFilter::kHeight);
  const std::vector<std::uint8_t> tilePng = png::encodeRgba8(tile, kTileWidth, kTileHeight);
  const std::vector<std::uint8_t> linesPng =
      png::encodeRgba8(lines, LineArtFilter::kWorkWidth, LineArtFilter::kWorkHeight);
  // add() takes empty line weights as none given, so a failed encoding has to stop here.
  if (coverPng.empty() || tilePng.empty() || linesPng.empty()) return AddResult::StorageFailed;
  return add(coverPng, tilePng, id, linesPng);
}

}  // namespace pel::own
