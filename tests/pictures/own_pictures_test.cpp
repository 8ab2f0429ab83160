// The own pictures' files in a real temporary data folder: adding, the limit,
// a full storage part-way through, removal and the records kept per picture.
#include "pictures/own_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pictures/pictures_log.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace pel::own {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stand-ins for the PNG files: the store keeps bytes as they come.
const Bytes kCover(3000, 0xC0);
// Its size and fill differ from the cover's, so a mix-up of the two would show. The storage-full
// test builds its limits from these sizes, 700 here and 3000 for the cover.
const Bytes kTile(700, 0x71);

// The names of the files in the own pictures' folder, sorted.
std::vector<std::string> filesThere() {
  std::vector<std::string> names;
  // A folder that is not there yet counts as empty; directory_iterator would throw on it.
  if (!files::folderExists(folder())) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) names.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so the names are sorted to compare with a literal
  // list. In that order 500000.png comes before 500000_tile.png, because '.' sorts before '_'.
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets a new fixture and with it a new data folder, which is why ids can be expected to
// start at kFirstID in each one.
class OwnPictures : public ::testing::Test {
 protected:
  test::TempDataFolder data;
};

TEST_F(OwnPictures, AddKeepsEachPictureInItsOwnFilesBesideTheSaveData) {
  std::int32_t first = 0, second = 0;
  ASSERT_EQ(add(kCover, kTile, first), AddResult::Added);
  ASSERT_EQ(add(kCover, kTile, second), AddResult::Added);
  EXPECT_EQ(first, kFirstID);
  EXPECT_EQ(second, kFirstID + 1);
  EXPECT_EQ(list(), (std::vector<OwnPicture>{{first, kDefaultPattern, false}, {second, kDefaultPattern, false}}));
  EXPECT_EQ(filesThere(), (std::vector<std::string>{"500000.png", "500000_tile.png", "500001.png", "500001_tile.png",
                                                    "pictures.json"}));
  Bytes back;
  // Reading the cover back shows that the bytes are stored unchanged; they are not a valid PNG, so
  // add() must not depend on decoding them.
  ASSERT_TRUE(files::readBytes(coverPath(first), back));
  EXPECT_EQ(back, kCover);
  // Nothing else in the data folder: the item save data is not made or touched.
  std::vector<std::string> top;
  for (const auto& entry : std::filesystem::directory_iterator(paths::dataFolder()))
    top.push_back(entry.path().filename());
  EXPECT_EQ(top, std::vector<std::string>{"own"});
}

TEST_F(OwnPictures, RecordsPatternAndSavedStateOfOnePicture) {
  std::int32_t a = 0, b = 0;
  ASSERT_EQ(add(kCover, kTile, a), AddResult::Added);
  ASSERT_EQ(add(kCover, kTile, b), AddResult::Added);
  EXPECT_TRUE(setPattern(b, 200007));
  EXPECT_TRUE(setSaved(b));
  EXPECT_EQ(find(a), (OwnPicture{a, kDefaultPattern, false}));
  EXPECT_EQ(find(b), (OwnPicture{b, 200007, true}));
  // An id without a record is refused by setPattern, and find() answers it with a record whose id
  // is 0 rather than with an error.
  EXPECT_FALSE(setPattern(kFirstID + 40, 200001));
  EXPECT_EQ(find(kFirstID + 40).id, 0);
}

TEST_F(OwnPictures, RemoveDeletesItsFilesAndNeverGivesTheIdAgain) {
  std::int32_t a = 0, b = 0, c = 0;
  ASSERT_EQ(add(kCover, kTile, a), AddResult::Added);
  ASSERT_EQ(add(kCover, kTile, b), AddResult::Added);
  // The state and stroke files are written by hand because add() does not make them. The stroke
  // file lies in a folder beside the own pictures' one, so remove() has to reach outside its own
  // folder to delete it.
  ASSERT_TRUE(files::replaceAtomically(statePath(b), Bytes{1, 2, 3}));
  ASSERT_TRUE(files::createFolder(paths::dataFolder() + "/strokes"));
  const std::string strokes = paths::dataFolder() + "/strokes/st" + std::to_string(b) + ".strokes";
  ASSERT_TRUE(files::replaceAtomically(strokes, std::string("strokes")));

  EXPECT_TRUE(remove(b));
  // The record went with the first call, so a repeated removal reports false.
  EXPECT_FALSE(remove(b));
  EXPECT_FALSE(files::fileExists(strokes));
  EXPECT_EQ(filesThere(), (std::vector<std::string>{"500000.png", "500000_tile.png", "pictures.json"}));
  ASSERT_EQ(add(kCover, kTile, c), AddResult::Added);
  // The removed b was the highest id, 500001. Taking the highest remaining id plus one would hand
  // it out again; the new picture must get 500002.
  EXPECT_EQ(c, b + 1);
}

TEST_F(OwnPictures, RefusesThePictureOverTheLimit) {
  std::int32_t id = 0;
  for (int k = 0; k < kMaxPictures; ++k) ASSERT_EQ(add(kCover, kTile, id), AddResult::Added) << k;
  const std::int32_t last = id;
  EXPECT_EQ(add(kCover, kTile, id), AddResult::Full);
  // A refused add leaves the caller's id as it was, here still that of the last picture added.
  EXPECT_EQ(id, last);
  EXPECT_EQ(list().size(), static_cast<std::size_t>(kMaxPictures));
  // The limit counts the pictures present, not the ids given out, so one removal makes room for
  // one more add.
  ASSERT_TRUE(remove(kFirstID + 3));
  EXPECT_EQ(add(kCover, kTile, id), AddResult::Added);
}

TEST_F(OwnPictures, StorageFullPartWayLeavesNothingHalfWritten) {
  std::int32_t kept = 0;
  ASSERT_EQ(add(kCover, kTile, kept), AddResult::Added);
  const std::vector<std::string> before = filesThere();
  std::string listBefore;
  ASSERT_TRUE(files::readText(listPath(), listBefore));
  // Room for the tile and the list but not the cover; then for the cover but
  // not a tile of more than its size; then for neither picture file.
  const Bytes bigTile(kCover.size() + 500, 0x33);
  // With the sizes above the limits are 1700 (tile 700 fits, cover 3000 does not), 3100 (cover
  // fits, the tile of 3500 does not) and 10 (neither fits). The last one is spelled
  // std::size_t{10} because the elements of the list must all have the same pair type.
  for (const auto& [limit, tile] : {std::pair{kTile.size() + 1000, kTile}, std::pair{kCover.size() + 100, bigTile},
                                    std::pair{std::size_t{10}, kTile}}) {
    SCOPED_TRACE(limit);
    // Made anew for each round, so an error line from an earlier limit cannot satisfy this round's
    // count.
    LogCapture capture;
    std::int32_t id = 0;
    {
      // The limit holds only within this block, so the checks after it read the files under normal
      // conditions.
      test::FileSizeLimit full(limit);
      EXPECT_EQ(add(kCover, tile, id), AddResult::StorageFailed);
    }
    EXPECT_EQ(id, 0);
    EXPECT_GE(capture.errorCount(pictures_log::kWriteFailed), 1);
    EXPECT_EQ(filesThere(), before);
    std::string listAfter;
    ASSERT_TRUE(files::readText(listPath(), listAfter));
    // The list is compared as text, so even a rewrite with the same records in another form would
    // fail.
    EXPECT_EQ(listAfter, listBefore);
  }
}

TEST_F(OwnPictures, ListThatCannotBeReadIsKeptNotOverwritten) {
  ASSERT_TRUE(files::createFolder(folder()));
  // JSON cut off in the middle of its array, so it cannot be parsed.
  const std::string damaged = "{\"next\": 500003, \"pictures\": [";
  ASSERT_TRUE(files::replaceAtomically(listPath(), damaged));
  LogCapture capture;
  EXPECT_TRUE(list().empty());
  std::int32_t id = 0;
  // list() shows an unreadable file as empty, but add() must tell that apart from having no
  // pictures: starting a new list here would replace the damaged file and lose what it still
  // holds.
  EXPECT_EQ(add(kCover, kTile, id), AddResult::StorageFailed);
  EXPECT_GE(capture.errorCount(pictures_log::kIndexUnreadable), 1);
  std::string after;
  ASSERT_TRUE(files::readText(listPath(), after));
  EXPECT_EQ(after, damaged);
}

TEST(OwnPictureIds, AreApartFromTheShippedItems) {
  EXPECT_FALSE(isOwnPicture(100000));
  EXPECT_FALSE(isOwnPicture(109999));
  EXPECT_TRUE(isOwnPicture(kFirstID));
  // The range includes both ends: kLastID is still an own picture and the next number is not.
  EXPECT_TRUE(isOwnPicture(kLastID));
  EXPECT_FALSE(isOwnPicture(kLastID + 1));
}

}  // namespace
}  // namespace pel::own
