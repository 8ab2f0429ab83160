/*
 * Exercises the desktop share sheet against real files and a real child process. A share puts a
 * copy of the picture and a text file in the outbox under the next free number, then hands the
 * copy's path and the message to the opener, if one was given. The fixture supplies the picture
 * and an opener script that records what it received. The opener runs as a child, so tests that
 * look at its records call waitForChildren() first. Entries are checked by number, which relies on
 * each test starting with an outbox of its own.
 */
#include "platform/share/share_sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/log/log.h"
#include "platform/share/share_log.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

// A data folder with a picture to share and an opener script that writes its
// argument count and arguments to files beside it.
class DesktopShareSheetTest : public ::testing::Test {
 protected:
  DesktopShareSheetTest() {
    files::writeText(data_.file("image.png"), "first picture");
    files::createFolder(data_.file("bin"));
    // The count is recorded as well as the arguments, so a message split at its spaces shows up:
    // "a b" passed unquoted would give 3, not 2. printf '%s' adds no newline, which lets the tests
    // compare the files exactly.
    const std::string script = "#!/bin/sh\nprintf '%s' \"$#\" > '" + data_.file("argc") +
                               "'\nprintf '%s' \"$1\" > '" + data_.file("argv1") +
                               "'\nprintf '%s' \"$2\" > '" + data_.file("argv2") + "'\n";
    files::writeText(opener(), script);
    ::chmod(opener().c_str(), 0755);
  }
  std::string opener() const { return data_.file("bin/opener"); }
  // Uses EXPECT rather than ASSERT because a fatal assertion returns void and cannot stand in a
  // function with a result. After a failed read the caller goes on with whatever is in text.
  std::string read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(files::readText(path, text)) << path;
    return text;
  }
  std::string outbox(const std::string& name) { return DesktopShareSheet::outboxFolder() + "/" + name; }

  test::TempDataFolder data_;
};

TEST(ShareMessage, TheLinkFollowsATabOnlyWhenThereIsOne) {
  EXPECT_EQ(shareMessage("#Quorrix #Pelloria", "https://store.example.test/p"),
            "#Quorrix #Pelloria\thttps://store.example.test/p");
  EXPECT_EQ(shareMessage("#Quorrix #Pelloria", ""), "#Quorrix #Pelloria");
  // An empty text still gets the tab, so whatever stands after the tab is the link and never the
  // text.
  EXPECT_EQ(shareMessage("", "https://l.test/"), "\thttps://l.test/");
}

TEST_F(DesktopShareSheetTest, EachShareKeepsItsOwnCopyAndNoEarlierEntryIsOverwritten) {
  files::createFolder(DesktopShareSheet::outboxFolder());
  // A picture without a text is enough to take number 1, so the two shares below become 2 and 3.
  files::writeText(outbox("share-1.png"), "from an earlier run");
  DesktopShareSheet sheet;  // no opener: the outbox is the whole hand-off
  sheet.share("#Quorrix #Pelloria", "https://store.example.test/p", data_.file("image.png"));
  // Changing the source between the shares proves that the outbox holds a copy: a link to
  // image.png would make share-2.png read "second picture" too.
  files::writeText(data_.file("image.png"), "second picture");
  EXPECT_TRUE(sheet.share("#Vantrel #Pelloria", "", data_.file("image.png")));

  EXPECT_EQ(read(outbox("share-1.png")), "from an earlier run");
  EXPECT_EQ(read(outbox("share-2.png")), "first picture");
  EXPECT_EQ(read(outbox("share-2.txt")), "#Quorrix #Pelloria\thttps://store.example.test/p");
  EXPECT_EQ(read(outbox("share-3.png")), "second picture");
  EXPECT_EQ(read(outbox("share-3.txt")), "#Vantrel #Pelloria");
  EXPECT_EQ(sheet.lastPlaced(), outbox("share-3.png")) << "where the app says the copy went";
  EXPECT_FALSE(files::fileExists(data_.file("argc")));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(DesktopShareSheet::outboxFolder())) {
    // A leftover ".tmp" name would mean that a half-written file stayed behind under its temporary
    // name.
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    ++entries;
  }
  // One lone picture from the earlier run plus a picture and a text for each of the two shares: 1
  // + 2 + 2.
  EXPECT_EQ(entries, 5);
}

TEST_F(DesktopShareSheetTest, TheOpenerGetsThePictureAndTheMessageAsTwoArgumentsAndNoShell) {
  const std::string marker = data_.file("EXECUTED");
  // Each text after the first would create the marker file if a shell parsed it: through a
  // semicolon, through substitution, backquotes and a pipe, or through quotes and a newline. They
  // must arrive unchanged as data.
  const std::string texts[] = {
      "#Quorrix #Pelloria",
      "a b;touch " + marker,
      "$(touch " + marker + ")`touch " + marker + "`|touch " + marker,
      "'\"\\ *?>" + marker + "\ntouch " + marker,
  };
  DesktopShareSheet sheet(opener());
  int n = 0;
  for (const std::string& text : texts) {
    // Without this, an opener that failed to start in a later round would pass on the count left
    // by the round before.
    std::filesystem::remove(data_.file("argc"));
    sheet.share(text, "https://store.example.test/p?id=1&x=2", data_.file("image.png"));
    sheet.waitForChildren();
    const std::string entry = outbox("share-" + std::to_string(++n) + ".png");
    EXPECT_EQ(read(data_.file("argc")), "2") << text;
    EXPECT_EQ(read(data_.file("argv1")), entry);
    EXPECT_EQ(read(data_.file("argv2")), text + "\thttps://store.example.test/p?id=1&x=2");
    EXPECT_FALSE(std::filesystem::exists(marker)) << text;
  }
}

TEST_F(DesktopShareSheetTest, FailuresAreErrorLinesAndStartNoOpener) {
  struct Case {
    const char* name;
    bool removePicture;
    bool outboxIsAFile;
    LogCode error;
  };
  const Case cases[] = {
      {"missing picture", true, false, share_log::kPictureUnreadable},
      {"outbox cannot be made", false, true, share_log::kOutboxNotCreated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh data folder, so the broken state of one does not reach the next. The
    // opener and its argc file stay in the fixture's folder, which is why the check below looks in
    // data_ and not in data.
    test::TempDataFolder data;
    files::writeText(data.file("image.png"), "picture");
    if (c.removePicture) files::deleteFile(data.file("image.png"));
    if (c.outboxIsAFile) files::writeText(DesktopShareSheet::outboxFolder(), "not a folder");
    LogCapture log;
    DesktopShareSheet sheet(opener());
    EXPECT_FALSE(sheet.share("text", "link", data.file("image.png"))) << "the caller is told";
    sheet.waitForChildren();
    EXPECT_TRUE(log.hasError(c.error));
    EXPECT_FALSE(files::fileExists(data_.file("argc")));
    // Holds in both cases for different reasons: a missing picture is noticed before the outbox is
    // made, and in the other case a plain file still sits at that path.
    EXPECT_FALSE(files::folderExists(DesktopShareSheet::outboxFolder()));
  }
}

TEST_F(DesktopShareSheetTest, AnOpenerThatCannotStartIsLoggedAndTheOutboxStillHoldsTheShare) {
  LogCapture log;
  DesktopShareSheet sheet(data_.file("bin/no-such-opener"));
  sheet.share("text", "", data_.file("image.png"));
  sheet.waitForChildren();
  EXPECT_TRUE(log.hasError(pel::share_log::kShareOpenerNotStarted, data_.file("bin/no-such-opener")));
  // The copy is placed before the opener is started, so a failed start loses the hand-off but not
  // the entry.
  EXPECT_EQ(read(outbox("share-1.png")), "first picture");
}

TEST(ShareSheetChoice, TheChosenSheetServesUntilReset) {
  RecordingShareSheet recorder;
  setShareSheet(&recorder);
  shareSheet().share("t", "l", "/x/image.png");
  // The recorder is a local used through its address, so it has to be unset before it goes out of
  // scope.
  setShareSheet(nullptr);
  EXPECT_EQ(recorder.shares, (std::vector<RecordingShareSheet::Shared>{{"t", "l", "/x/image.png"}}));
  EXPECT_EQ(&shareSheet(), &desktopShareSheet());
}

TEST_F(DesktopShareSheetTest, TheOutboxKeepsTheNewestFiftyEntries) {
  DesktopShareSheet sheet;
  for (int n = 1; n <= 53; ++n) {
    files::writeText(data_.file("image.png"), "picture " + std::to_string(n));
    sheet.share("t" + std::to_string(n), "", data_.file("image.png"));
  }
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(DesktopShareSheet::outboxFolder())) {
    (void)e;
    ++entries;
  }
  // An entry is two files, so fifty entries are 100 files. Of 53 shares, numbers 1 to 3 are
  // dropped and 4 to 53 stay.
  EXPECT_EQ(entries, 2 * 50);
  for (int n : {1, 2, 3}) {
    EXPECT_FALSE(files::pathTaken(outbox("share-" + std::to_string(n) + ".png"))) << n;
    EXPECT_FALSE(files::pathTaken(outbox("share-" + std::to_string(n) + ".txt"))) << n;
  }
  EXPECT_EQ(read(outbox("share-4.png")), "picture 4");
  EXPECT_EQ(read(outbox("share-53.png")), "picture 53");
  EXPECT_EQ(read(outbox("share-53.txt")), "t53");
}

// A film is an entry like a picture: it keeps its own ending, takes the next
// number and counts towards the entries kept.
TEST_F(DesktopShareSheetTest, AFilmIsAnEntryWithItsOwnEnding) {
  files::writeText(data_.file("film.mp4"), "a film");
  DesktopShareSheet sheet;
  sheet.share("t1", "", data_.file("image.png"));
  sheet.share("t2", "", data_.file("film.mp4"));
  sheet.share("t3", "", data_.file("image.png"));
  EXPECT_EQ(read(outbox("share-2.mp4")), "a film");
  EXPECT_EQ(read(outbox("share-2.txt")), "t2");
  EXPECT_FALSE(files::pathTaken(outbox("share-2.png")));
  EXPECT_EQ(read(outbox("share-3.png")), "first picture");
  EXPECT_EQ(sheet.lastPlaced(), outbox("share-3.png"));
  // Brings the total to 52 entries, two over the limit, so 1 and 2 go and 3 is the oldest left.
  // The film must take its text with it.
  for (int n = 4; n <= 52; ++n) sheet.share("t", "", data_.file("image.png"));
  EXPECT_FALSE(files::pathTaken(outbox("share-2.mp4"))) << "the oldest entries go, films among them";
  EXPECT_FALSE(files::pathTaken(outbox("share-2.txt")));
  EXPECT_TRUE(files::pathTaken(outbox("share-3.png")));
}

// A share cut off after its text and before its picture leaves a text alone:
// that entry never counts, its number is not taken again, and it is cleared.
TEST_F(DesktopShareSheetTest, ATextWithoutItsPictureIsAnUnfinishedEntryAndIsCleared) {
  files::createFolder(DesktopShareSheet::outboxFolder());
  files::writeText(outbox("share-1.png"), "complete");
  files::writeText(outbox("share-1.txt"), "complete");
  files::writeText(outbox("share-2.txt"), "unfinished");
  DesktopShareSheet sheet;
  sheet.share("new", "", data_.file("image.png"));
  EXPECT_EQ(read(outbox("share-3.png")), "first picture");
  EXPECT_EQ(read(outbox("share-3.txt")), "new");
  // Two complete entries are far below the limit of fifty, so this text goes for being unfinished,
  // not for being old.
  EXPECT_FALSE(files::pathTaken(outbox("share-2.txt")));
  EXPECT_EQ(read(outbox("share-1.txt")), "complete");
}

}  // namespace
}  // namespace pel
