/*
 * Turns the current scratch card into a shared picture file. Export runs in strict order: check
 * the inputs, compose, write the file, then hand its path to the share sheet. Each step that fails
 * logs its own error and ends through tell(false), so later steps can rely on the earlier results.
 */
#include "screens/scratch/artwork_export.h"
#include "screens/scratch/time_lapse.h"

#include "deployment/deployment.h"
#include "engine/artwork.h"
#include "engine/scratch_card.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "screens/scratch/scratch_screen_log.h"
#include "share/screenshot_share.h"
#include "share/share_name.h"
#include "share/share_texts.h"

namespace pel {

void ArtworkExport::describe(TypeBuilder<ArtworkExport>& t) {
  t.field("Card", &ArtworkExport::Card)
      .field("Pattern", &ArtworkExport::Pattern)
      .field("Toast", &ArtworkExport::Toast)
      .field("Message", &ArtworkExport::Message)
      .op("Export", &ArtworkExport::Export);
}

std::string ArtworkExport::artworkPath() { return paths::dataFolder() + "/" + kArtworkFileName; }

void ArtworkExport::Export() {
  // Comes before the card is read, so the artwork is composed only after any replay has been told
  // to end.
  TimeLapse::EndAnyReplay();
  const auto pattern = Pattern && Pattern->sprite() ? Pattern->sprite()->texture() : nullptr;
  if (!Card || !pattern) {
    log::error(pel::scratch_screen_log::kNothingToExport, "ArtworkExport");
    return tell(false);
  }
  const std::shared_ptr<ReadableTexture> artwork = composeArtwork(*Card, pattern);
  if (!artwork) {
    log::error(pel::scratch_screen_log::kArtworkNotDrawn, "ArtworkExport");
    return tell(false);
  }
  const std::string path = artworkPath();
  // The file must be in place before sharing, because the share sheet is given its path, not the
  // pixels.
  if (!files::replaceAtomically(path, png::encode(*artwork))) {
    log::error(pel::scratch_screen_log::kNotWritten, path);
    return tell(false);
  }
  tell(shareSheet().share(kScratchShareText, deployment().storeLinks.thisAppAndroid, path, pictureShareName("artwork")));
}

// Toast and Message are each optional, so an outcome whose panel is unset passes without a notice.
void ArtworkExport::tell(bool exported) {
  if (exported && Toast) Toast->show(sharedText(shareSheet()));
  if (!exported && Message) Message->openPanl(kShareFailedText);
}

}  // namespace pel
