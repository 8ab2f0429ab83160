#include "screens/scratch/artwork_export.h"

#include "deployment/deployment.h"
#include "engine/artwork.h"
#include "engine/scratch_card.h"
#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "share/share_texts.h"

namespace pel {

void ArtworkExport::describe(TypeBuilder<ArtworkExport>& t) {
  t.field("Card", &ArtworkExport::Card)
      .field("Pattern", &ArtworkExport::Pattern)
      .op("Export", &ArtworkExport::Export);
}

std::string ArtworkExport::artworkPath() { return paths::dataFolder() + "/" + kArtworkFileName; }

void ArtworkExport::Export() {
  const auto pattern = Pattern && Pattern->sprite() ? Pattern->sprite()->texture() : nullptr;
  if (!Card || !pattern) {
    log::error("ArtworkExport: no card or no pattern to export");
    return;
  }
  const std::shared_ptr<ReadableTexture> artwork = composeArtwork(*Card, pattern);
  if (!artwork) {
    log::error("ArtworkExport: the artwork could not be drawn");
    return;
  }
  const std::string path = artworkPath();
  if (!files::replaceAtomically(path, png::encode(*artwork))) {
    log::error("ArtworkExport: could not write " + path);
    return;
  }
  shareSheet().share(kScratchShareText, deployment().storeLinks.thisAppAndroid, path);
}

}  // namespace pel
