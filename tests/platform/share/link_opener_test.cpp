#include "platform/share/link_opener.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/log/log.h"
#include "platform/share/share_log.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace pel {
namespace {

// Puts a fake "xdg-open" first on PATH: it writes its argument count and its
// first argument to files in the temp folder.
class DesktopLinkOpenerTest : public ::testing::Test {
 protected:
  DesktopLinkOpenerTest() {
    if (const char* path = std::getenv("PATH")) previousPath_ = path;
    files::createFolder(dir_.file("bin"));
    // printf '%s' writes the argument byte for byte, with no newline added and no escapes
    // interpreted, so the files can be compared exactly.
    const std::string script = "#!/bin/sh\nprintf '%s' \"$#\" > '" + dir_.file("argc") +
                               "'\nprintf '%s' \"$1\" > '" + dir_.file("argv1") + "'\n";
    files::writeText(dir_.file("bin/xdg-open"), script);
    ::chmod(dir_.file("bin/xdg-open").c_str(), 0755);
    ::setenv("PATH", (dir_.file("bin") + ":/usr/bin:/bin").c_str(), 1);
  }
  // PATH belongs to the whole process, so it is put back before the temp folder it points into is
  // removed with the members.
  ~DesktopLinkOpenerTest() override {
    if (previousPath_) ::setenv("PATH", previousPath_->c_str(), 1);
    else ::unsetenv("PATH");
  }
  std::string read(const std::string& name) {
    std::string text;
    EXPECT_TRUE(files::readText(dir_.file(name), text)) << name;
    return text;
  }

  test::TempFolder dir_;
  // Empty when PATH was not set at all, which is a different state from a PATH set to an empty
  // string.
  std::optional<std::string> previousPath_;
};

TEST_F(DesktopLinkOpenerTest, TheUrlArrivesAsOneArgumentAndIsNeverRunByAShell) {
  // Each link that mentions this file would create it if a shell parsed the link: through a
  // separator, a substitution, a pipe or a line break.
  const std::string marker = dir_.file("EXECUTED");
  const std::string urls[] = {
      "https://store.example.test/app?id=7&ref=pelloria",
      "https://example.test/a b;touch " + marker,
      "https://example.test/$(touch " + marker + ")",
      "https://example.test/`touch " + marker + "`|touch " + marker + "&&touch " + marker,
      "https://example.test/'\"\\ *?>" + marker,
      "market://details?id=x\ntouch " + marker,
  };
  DesktopLinkOpener opener;
  for (const std::string& url : urls) {
    // Without this, the count left by the previous link would pass for this one's.
    std::filesystem::remove(dir_.file("argc"));
    opener.open(url);
    opener.waitForChildren();
    EXPECT_EQ(read("argc"), "1") << url;
    EXPECT_EQ(read("argv1"), url);
    EXPECT_FALSE(std::filesystem::exists(marker)) << url;
  }
}

// The opener's own output goes nowhere near the app's: nothing it prints
// reaches standard output or error (here a file in place of the test's);
// the log says which link opened.
TEST_F(DesktopLinkOpenerTest, OpeningIsLoggedAndTheOpenersOwnNoiseIsNotPassedOn) {
  files::writeText(dir_.file("bin/xdg-open"), "#!/bin/sh\necho chatter\necho 'gio: trouble' >&2\nprintf '%s' \"$1\" > '" +
                                                  dir_.file("argv1") + "'\n");
  // A child inherits descriptors, not C++ streams, so the swap has to be made on 1 and 2
  // themselves, with copies kept to put them back.
  const int savedOut = ::dup(1), savedErr = ::dup(2);
  const int sink = ::open(dir_.file("app-output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(sink, 0);
  ::dup2(sink, 1);
  ::dup2(sink, 2);
  LogCapture log;
  DesktopLinkOpener opener;
  opener.open("https://example.test/store");
  // The child keeps the descriptors it started with; waiting makes sure that whatever it prints is
  // written before the file is read.
  opener.waitForChildren();
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(sink);
  ::close(savedOut);
  ::close(savedErr);
  // Shows that the script did run, without which the missing chatter would prove nothing.
  EXPECT_EQ(read("argv1"), "https://example.test/store");
  const std::string output = read("app-output");
  EXPECT_EQ(output.find("chatter"), std::string::npos) << output;
  EXPECT_EQ(output.find("trouble"), std::string::npos) << output;
  EXPECT_EQ(log.infoCount(pel::share_log::kOpeningLink, "https://example.test/store"), 1);
}

TEST_F(DesktopLinkOpenerTest, AMissingOpenerIsLoggedAndOtherwiseSilent) {
  ::setenv("PATH", dir_.file("nothing-here").c_str(), 1);
  LogCapture log;
  DesktopLinkOpener opener;
  opener.open("https://example.test/");
  // Waiting must also return when no opener could be started.
  opener.waitForChildren();
  EXPECT_TRUE(log.hasError(pel::share_log::kLinkOpenerNotStarted, "xdg-open"));
}

TEST_F(DesktopLinkOpenerTest, EveryChildIsReapedSoNoneIsLeftBehind) {
  DesktopLinkOpener opener;
  for (int i = 0; i < 3; ++i) opener.open("https://example.test/" + std::to_string(i));
  opener.waitForChildren();
  // The three children write the same file in no fixed order, so only the 21 characters common to
  // their links are compared.
  EXPECT_EQ(read("argv1").substr(0, 21), "https://example.test/");
  errno = 0;
  // A result of 0 would mean a child still running and a positive one a child not yet reaped; -1
  // with ECHILD means there are none.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // no child of ours, ended or running
  EXPECT_EQ(errno, ECHILD);
}

TEST(LinkOpenerChoice, TheChosenOpenerServesUntilReset) {
  RecordingLinkOpener recorder;
  setLinkOpener(&recorder);
  linkOpener().open("https://a.example.test/");
  linkOpener().open("");
  // The chosen opener is kept as a pointer to a local, so it has to be reset before the recorder
  // goes out of scope.
  setLinkOpener(nullptr);
  EXPECT_EQ(recorder.urls, (std::vector<std::string>{"https://a.example.test/", ""}));
  EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&linkOpener()), nullptr);
}

}  // namespace
}  // namespace pel
