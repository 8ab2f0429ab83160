// A picture file brought into the app (--import, a file dropped on the
// window): a picture is offered with its pixels, anything else with the
// player's message, and the log says which under its code.
#include "app/picture_import.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/app_log.h"
#include "pictures/pending_import.h"
#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace pel::app {
namespace {

TEST(PictureImport, APictureIsOfferedWithItsPixelsAndItsSizeLogged) {
  test::TempFolder dir;
  const std::vector<std::uint8_t> rgba(3 * 2 * 4, 200);
  const std::string path = dir.file("photo.png");
  ASSERT_TRUE(files::writeBytes(path, png::encodeRgba8(rgba, 3, 2)));

  LogCapture log;
  importPictureFile(path);
  const auto offer = own::takeImport();
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->width, 3);
  EXPECT_EQ(offer->height, 2);
  EXPECT_EQ(offer->rgba, rgba);
  EXPECT_TRUE(offer->refusal.empty());
  EXPECT_TRUE(log.hasInfo(app_log::kPictureToImport, path + " (3 x 2)"));
}

TEST(PictureImport, AFileThatIsNoPictureOrIsMissingIsOfferedAsTheRefusal) {
  test::TempFolder dir;
  const std::string text = dir.file("notes.png"), missing = dir.file("gone.jpg");
  ASSERT_TRUE(files::writeText(text, "not a picture at all"));
  for (const std::string& path : {text, missing}) {
    SCOPED_TRACE(path);
    LogCapture log;
    importPictureFile(path);
    const auto offer = own::takeImport();
    ASSERT_TRUE(offer.has_value());
    EXPECT_FALSE(offer->refusal.empty());
    EXPECT_TRUE(offer->rgba.empty());
    EXPECT_TRUE(log.hasInfo(app_log::kPictureNotImported, path + ": " + offer->refusal));
    EXPECT_FALSE(log.hasInfo(app_log::kPictureToImport));
  }
}

}  // namespace
}  // namespace pel::app
