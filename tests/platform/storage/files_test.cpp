#include "platform/storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace pel {
namespace {

TEST(Files, TextAndBytesRoundTrip) {
  test::TempFolder dir;
  const std::string text("\xEF\xBB\xBF{\"a\":1}\n\0x", 12);
  ASSERT_TRUE(files::writeText(dir.file("t"), text));
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("t"), back));
  EXPECT_EQ(back, text);
  std::vector<std::uint8_t> bytes{0, 255, 10, 13};
  ASSERT_TRUE(files::replaceAtomically(dir.file("b"), bytes));
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(files::readBytes(dir.file("b"), read));
  EXPECT_EQ(read, bytes);
}

TEST(Files, FailuresReturnFalseAndLeaveOutputsAlone) {
  test::TempFolder dir;
  std::string out = "kept";
  EXPECT_FALSE(files::readText(dir.file("missing"), out));
  EXPECT_FALSE(files::readText(dir.path(), out));  // a folder is not a file
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(files::writeText(dir.file("no/such/folder/f"), "x"));
  EXPECT_FALSE(files::deleteFile(dir.file("missing")));
  EXPECT_TRUE(files::createFolder(dir.file("a/b/c")));
  EXPECT_TRUE(files::folderExists(dir.file("a/b/c")));
  EXPECT_FALSE(files::fileExists(dir.file("a/b/c")));
}

TEST(Files, AtomicReplaceIntoAReadOnlyFolderKeepsTheOldFileAndLeavesNoTemporary) {
  if (::geteuid() == 0) {
    // root ignores folder permissions; use a folder that cannot hold files instead
    test::TempFolder dir;
    ASSERT_TRUE(files::writeText(dir.file("f"), "old"));
    EXPECT_FALSE(files::replaceAtomically(dir.file("f/inside"), std::string_view("new")));
    std::string back;
    ASSERT_TRUE(files::readText(dir.file("f"), back));
    EXPECT_EQ(back, "old");
    return;
  }
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("f"), "old"));
  ::chmod(dir.path().c_str(), 0555);
  EXPECT_FALSE(files::replaceAtomically(dir.file("f"), std::string_view("new")));
  ::chmod(dir.path().c_str(), 0755);
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("f"), back));
  EXPECT_EQ(back, "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, AtomicReplaceOverAnExistingFile) {
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("f"), "old content that is longer"));
  ASSERT_TRUE(files::replaceAtomically(dir.file("f"), std::string_view("new")));
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("f"), back));
  EXPECT_EQ(back, "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace pel
