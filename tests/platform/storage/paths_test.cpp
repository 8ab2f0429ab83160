/*
 * Checks where the application data folder lies, how setting it behaves, and how a path under the
 * home folder is shortened for display. The folder setting outlasts a test, so the first test puts
 * the old value back at its end. The second passes the home folder in, which keeps it independent
 * of the machine.
 */
#include "platform/storage/paths.h"

#include <gtest/gtest.h>

#include "platform/storage/files.h"

namespace pel {
namespace {

TEST(Paths, ApplicationDataFolderIsTheBuildsOwnBesideThePersistentOne) {
  const std::string data = paths::dataFolder(), appData = paths::applicationDataFolder();
  EXPECT_EQ(appData, paths::defaultApplicationDataFolder());
  EXPECT_NE(appData, data);
  EXPECT_TRUE(files::folderExists(appData + "/finger scratch/images/mask")) << "the build ships the install's folders";
  // rfind with position 0 can match only at the start, so this is a "starts with" check.
  EXPECT_EQ(appData.rfind(PELLORIA_BINARY_DIR "/", 0), 0u) << "in the build tree, never among the sources";

  // Both trailing slashes are dropped, so names can be appended with a single "/".
  paths::setApplicationDataFolder("/tmp/elsewhere//");
  EXPECT_EQ(paths::applicationDataFolder(), "/tmp/elsewhere");
  EXPECT_EQ(paths::dataFolder(), data) << "the persistent folder stays";
  paths::setApplicationDataFolder(appData);
}

TEST(Paths, APathUnderTheHomeFolderIsShownWithATilde) {
  struct Case {
    const char* path;
    const char* home;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/me/.local/share/pelloria/outbox/share-1.png", "/home/me", "~/.local/share/pelloria/outbox/share-1.png"},
      {"/home/me/outbox", "/home/me/", "~/outbox"},  // a home given with a slash
      {"/home/me", "/home/me", "~"},
      {"/home/meadow/outbox", "/home/me", "/home/meadow/outbox"},  // another folder that starts alike
      {"/tmp/outbox", "/home/me", "/tmp/outbox"},
      {"/outbox", "/", "/outbox"},  // a home of "/" would make every path "~"
      {"/home/me/outbox", "", "/home/me/outbox"},
  };
  for (const Case& c : cases) EXPECT_EQ(paths::withHomeAsTilde(c.path, c.home), c.shown) << c.path << " at " << c.home;
}

}  // namespace
}  // namespace pel
