// The browser's way in for the player's pictures: the page's script
// (page/picture_input.js) reads the file the player picked with the file
// input, lets the browser decode it, checks the file and picture limits of
// the desktop's decoder and hands over its pixels, or the fault, here; the
// gallery then opens the card maker (pictures/pending_import.h).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>

#include "app/web/frame_request.h"
#include "app/web/web_log.h"
#include "pictures/pending_import.h"
#include "platform/log/log.h"
#include "platform/render/picture_fault.h"

extern "C" {

// `rgba`: width x height pixels of 8-bit RGBA, top row first, as a canvas gives them.
EMSCRIPTEN_KEEPALIVE void pelloria_web_import(const std::uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return;
  pel::own::Import picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(std::size_t(width) * height * 4);
  const std::size_t row = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(picture.rgba.data() + std::size_t(height - 1 - y) * row, rgba + std::size_t(y) * row, row);
  pel::log::info(pel::web_log::kPictureToImport, std::to_string(width) + " x " + std::to_string(height));
  pel::own::offerImport(std::move(picture));
  pel::app::requestFrame();
}

// `fault`: a pel::picture::Fault the page found.
EMSCRIPTEN_KEEPALIVE void pelloria_web_import_refused(int fault) {
  pel::own::Import refusal;
  refusal.refusal = pel::picture::faultText(static_cast<pel::picture::Fault>(fault));
  if (refusal.refusal.empty()) refusal.refusal = pel::picture::faultText(pel::picture::Fault::Damaged);
  pel::log::info(pel::web_log::kPictureNotImported, refusal.refusal);
  pel::own::offerImport(std::move(refusal));
  pel::app::requestFrame();
}
}
