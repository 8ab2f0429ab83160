// Whether a saved state is there to load: the flag and a whole PNG file.
#include "state/saved_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/png_codec.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/util_SaveData.h"
#include "support/saved_statics.h"
#include "support/temp_folder.h"

namespace {

TEST(SavedState, OnlyAFlaggedWholePngIsThereToLoad) {
  pel::test::SavedStatics statics;
  pel::test::TempDataFolder data;
  const std::vector<std::uint8_t> rgba(8 * 6 * 4, 200);
  const std::vector<std::uint8_t> png = pel::png::encodeRgba8(rgba, 8, 6);
  ASSERT_FALSE(png.empty());
  std::vector<std::uint8_t> flipped = png;
  // A PNG ends with a 12-byte IEND chunk, and the 4 bytes before it are the previous chunk's CRC,
  // so 20 from the end lands in that chunk's data and leaves the file's length unchanged.
  flipped[flipped.size() - 20] ^= 0x01;  // inside the image data
  std::vector<std::uint8_t> trailing = png;
  trailing.push_back(0);
  struct Case {
    const char* name;
    bool flagged;
    std::vector<std::uint8_t> bytes;  // empty: no file
    bool loadable;
  };
  // Cutting 12 bytes in the truncated case removes exactly the closing IEND chunk, so the image
  // data is still complete and only the missing end can give it away.
  const Case cases[] = {
      {"flagged whole PNG", true, png, true},
      {"whole PNG, not flagged", false, png, false},
      {"flagged, no file", true, {}, false},
      {"truncated", true, {png.begin(), png.end() - 12}, false},
      {"a byte changed", true, flipped, false},
      {"bytes after the end", true, trailing, false},
      {"not a PNG", true, {'n', 'o', 'p', 'e'}, false},
  };
  pel::files::createFolder(pel::paths::dataFolder() + "/STex");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
    if (c.flagged) util_SaveData::setSaveInfo(100002);
    // The file of the case before is still there: without this, "flagged, no file" would find the
    // whole PNG written for "whole PNG, not flagged". The records are reset above for the same
    // reason, as they are static.
    pel::files::deleteFile(pel::savedStatePath(100002));
    if (!c.bytes.empty()) {
      ASSERT_TRUE(pel::files::writeBytes(pel::savedStatePath(100002), c.bytes));
    }
    EXPECT_EQ(pel::savedStateLoadable(100002), c.loadable);
  }
  EXPECT_EQ(pel::savedStatePath(100002), pel::paths::dataFolder() + "/STex/st100002.png");
}

}  // namespace
