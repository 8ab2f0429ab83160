// Kill -9 in the middle of saving, many times over: a child process saves
// through the app's code in a loop (crash_saver) and is killed right before
// one of its file-system steps (every step of two save rounds, in turn) or at
// an instant of its own choosing while it runs. After every kill the next
// start must find each pair matching, every PNG decodable, the preference
// store readable, every outbox entry complete and no temporary file left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "state/sealed_pair.h"
#include "state/start_up_recovery.h"
#include "state_fixture.h"

namespace state_test {
namespace {

namespace fs = std::filesystem;

struct Child {
  pid_t pid = -1;
  int out = -1;  // its standard output
};

Child start(const std::string& folder, const std::string& mode, long n) {
  int pipeEnds[2];
  EXPECT_EQ(::pipe(pipeEnds), 0);
  const std::string count = std::to_string(n);
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execl(CRASH_SAVER, CRASH_SAVER, folder.c_str(), mode.c_str(), count.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  child.out = pipeEnds[0];
  return child;
}

// Waits for the child's end; its wait status.
int finish(Child& child) {
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(child.out);
  return status;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

class CrashTest : public StateTest {
 protected:
  // What the next start must find; one failure message per broken promise.
  void expectWholeAfterRestart(const std::string& when) {
    SCOPED_TRACE(when);
    pel::LogCapture log;
    pel::recoverSaveFiles();
    EXPECT_TRUE(pel::sealed_pair::matches(util_SaveData::dataFilePath(), util_SaveData::checkFilePath(),
                                     util_SaveData::SAVE_HASH));
    EXPECT_TRUE(pel::sealed_pair::matches(util_SaveDataAds::dataFilePath(), util_SaveDataAds::checkFilePath(),
                                     util_SaveDataAds::SAVE_HASH));
    EXPECT_TRUE(util_SaveData::loadData());
    pel::Preferences stored(data_.file("preferences.json"));
    EXPECT_TRUE(stored.load());
    EXPECT_EQ(log.errorCount(), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    for (const auto& entry : fs::recursive_directory_iterator(data_.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(pel::files::isTemporaryName(name) || name.ends_with(".next")) << entry.path();
      if (name.ends_with(".png")) {
        std::vector<std::uint8_t> bytes, rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(pel::files::readBytes(entry.path().string(), bytes) &&
                    pel::png::decodeRgba8(bytes, rgba, width, height))
            << entry.path();
        if (entry.path().parent_path().filename() == "outbox") {
          EXPECT_TRUE(fs::exists(fs::path(entry.path()).replace_extension(".txt"))) << entry.path();
        }
      }
    }
  }
};

TEST_F(CrashTest, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewFilesWhole) {
  // The old files: one complete round before any kill.
  Child first = start(data_.path(), "count", 2);
  const std::string counted = readAll(first.out);
  ASSERT_EQ(finish(first), 0);
  const long steps = std::stol(counted);
  ASSERT_GT(steps, 40);
  expectWholeAfterRestart("after two whole rounds");

  for (long k = 1; k <= steps; ++k) {
    Child child = start(data_.path(), "kill-at", k);
    const int status = finish(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << k;
    expectWholeAfterRestart("killed before step " + std::to_string(k));
    if (HasFailure()) return;
  }
}

TEST_F(CrashTest, AKillAtAnInstantOfItsOwnLeavesTheOldOrTheNewFilesWhole) {
  std::mt19937 random(15);
  for (int kill = 0; kill < 150; ++kill) {
    Child child = start(data_.path(), "announce", 3);
    // Waits for a random number of its steps to begin, then kills it at once:
    // the kill lands wherever the child has got to by then.
    const long wanted = std::uniform_int_distribution<long>(1, 80)(random);
    long seen = 0;
    char buffer[64];
    for (ssize_t n; seen < wanted && (n = ::read(child.out, buffer, sizeof buffer)) > 0;) seen += n / 2;
    ::kill(child.pid, SIGKILL);
    finish(child);
    expectWholeAfterRestart("killed after " + std::to_string(seen) + " steps");
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace state_test
