/*
 * Tests file helpers that report failure by returning false and leave the caller's output
 * untouched. They cover plain writes, atomic replacement and the durable creation of new files,
 * mostly by reading the content back. Counting the folder's entries afterwards shows whether a
 * temporary was left behind. The later tests deal with paths that hold something other than a
 * regular file, with the permissions of what is created, and with symbolic links.
 */
#include "platform/storage/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/storage/storage_log.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

TEST(Files, TextAndBytesRoundTrip) {
  test::TempFolder dir;
  // The length is given because the text holds a zero byte, at which construction from the literal
  // alone would stop. Three bytes of byte order mark, seven of JSON, a newline and the zero make
  // twelve.
  const std::string text("\xEF\xBB\xBF{\"a\":1}\n\0x", 12);
  ASSERT_TRUE(files::writeText(dir.file("t"), text));
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("t"), back));
  EXPECT_EQ(back, text);
  // 10 and 13 are line feed and carriage return, which must come back without any conversion.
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
  // Writing does not create missing parent folders; createFolder below does make the whole chain.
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
    // The parent here is a plain file, so nothing can be created beneath it, whatever the user's
    // rights.
    EXPECT_FALSE(files::replaceAtomically(dir.file("f/inside"), std::string_view("new")));
    std::string back;
    ASSERT_TRUE(files::readText(dir.file("f"), back));
    EXPECT_EQ(back, "old");
    return;
  }
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("f"), "old"));
  ::chmod(dir.path().c_str(), 0555);
  // The file itself is still writable; it is the folder that refuses new entries. Its mode is put
  // back right after, because emptying the temp folder needs write permission too.
  EXPECT_FALSE(files::replaceAtomically(dir.file("f"), std::string_view("new")));
  ::chmod(dir.path().c_str(), 0755);
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("f"), back));
  EXPECT_EQ(back, "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, AtomicReplaceOverAnExistingFile) {
  test::TempFolder dir;
  // Longer than its replacement, so that writing in place without truncating would leave a tail of
  // old text.
  ASSERT_TRUE(files::writeText(dir.file("f"), "old content that is longer"));
  ASSERT_TRUE(files::replaceAtomically(dir.file("f"), std::string_view("new")));
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("f"), back));
  EXPECT_EQ(back, "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Things at a file's path that are not files: each read or write is refused
// at once with one line naming the path, and nothing behind it is touched.
TEST(Files, PathsThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  test::TempFolder dir;
  // Opening a fifo normally waits for the other end, and reading /dev/zero has no end, so a helper
  // has to check the kind of file before it reads or writes.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.file("zero").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", dir.file("null").c_str()), 0);
  ASSERT_TRUE(files::createFolder(dir.file("folder")));
  // A link to the fifo shows that what a link leads to is checked as well.
  ASSERT_EQ(::symlink(dir.file("fifo").c_str(), dir.file("to-fifo").c_str()), 0);
  for (const char* name : {"fifo", "zero", "null", "folder", "to-fifo"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.file(name);
    ::alarm(20);  // an open that waits would end the test here
    LogCapture log;
    std::string text = "kept";
    std::vector<std::uint8_t> bytes{1};
    EXPECT_FALSE(files::readText(path, text));
    EXPECT_FALSE(files::readBytes(path, bytes));
    EXPECT_FALSE(files::writeText(path, "x"));
    EXPECT_FALSE(files::replaceAtomically(path, std::string_view("x")));
    ::alarm(0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{1});
    // One line for each of the four calls above.
    EXPECT_EQ(log.errorCount(pel::storage_log::kNotARegularFile, path), 4);
  }
  // lstat does not follow links; a fifo still in place shows that the atomic replacement did not
  // rename a new file over it.
  struct stat st {};
  ASSERT_EQ(::lstat(dir.file("fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The five entries made above and nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5);  // no temporary left
}

TEST(Files, FilesAreCreatedPrivateAndFoldersToo) {
  test::TempFolder dir;
  // This mask alone would let others read files and enter folders, so the private modes must come
  // from the helpers. It applies to the whole process and is therefore put back before the checks.
  const mode_t previous = ::umask(022);
  ASSERT_TRUE(files::createFolder(dir.file("a/b")));
  ASSERT_TRUE(files::writeText(dir.file("a/plain"), "x"));
  ASSERT_TRUE(files::replaceAtomically(dir.file("a/b/atomic"), std::string_view("x")));
  ASSERT_TRUE(files::writeNewDurably(dir.file("a/new"), std::vector<std::uint8_t>{1}));
  ::umask(previous);
  const struct {
    const char* name;
    mode_t mode;
  } cases[] = {{"a", 0700}, {"a/b", 0700}, {"a/plain", 0600}, {"a/b/atomic", 0600}, {"a/new", 0600}};
  for (const auto& c : cases) {
    struct stat st {};
    ASSERT_EQ(::stat(dir.file(c.name).c_str(), &st), 0) << c.name;
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, c.mode) << c.name;
  }
}

TEST(Files, ANewFileReplacesALinkInsteadOfWritingThroughIt) {
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("victim"), "untouched"));
  ASSERT_EQ(::symlink(dir.file("victim").c_str(), dir.file("new").c_str()), 0);
  // Opening the path for writing in the ordinary way would follow the link and overwrite the
  // victim.
  ASSERT_TRUE(files::writeNewDurably(dir.file("new"), std::vector<std::uint8_t>{'n'}));
  std::string back;
  ASSERT_TRUE(files::readText(dir.file("victim"), back));
  EXPECT_EQ(back, "untouched");
  ASSERT_TRUE(files::readText(dir.file("new"), back));
  EXPECT_EQ(back, "n");
  // The link itself is gone, so the "n" read above comes from a file of its own.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("new")));
}

}  // namespace
}  // namespace pel
