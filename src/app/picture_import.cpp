/*
 * Turns one path into one offer: a successful decode fills size and pixels, a failed one fills the
 * refusal text instead, and either way the offer is logged and handed to the gallery.
 */
#include "app/picture_import.h"

#include "app/app_log.h"
#include "pictures/pending_import.h"
#include "platform/log/log.h"
#include "platform/render/picture_decode.h"

namespace pel::app {

void importPictureFile(const std::string& path) {
  picture::Decoded decoded = picture::decodeFile(path);
  own::Import offer;
  if (decoded.ok()) {
    offer.width = decoded.width;
    offer.height = decoded.height;
    offer.rgba = std::move(decoded.rgba);
    log::info(app_log::kPictureToImport,
              path + " (" + std::to_string(offer.width) + " x " + std::to_string(offer.height) + ")");
  } else {
    offer.refusal = picture::faultText(decoded.fault);
    log::info(app_log::kPictureNotImported, path + ": " + offer.refusal);
  }
  own::offerImport(std::move(offer));
}

}  // namespace pel::app
