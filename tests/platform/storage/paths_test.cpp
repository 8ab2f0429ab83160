/*
 * Checks that the application data folder defaults to the one in the build tree, apart from the
 * persistent data folder, and that replacing it leaves the persistent one alone.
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
  EXPECT_EQ(appData.rfind(PELLORIA_BINARY_DIR "/", 0), 0u) << "in the build tree, never among the sources";

  // The setter drops trailing slashes, both of them here.
  paths::setApplicationDataFolder("/tmp/elsewhere//");
  EXPECT_EQ(paths::applicationDataFolder(), "/tmp/elsewhere");
  EXPECT_EQ(paths::dataFolder(), data) << "the persistent folder stays";
  // The setting outlives the test, so the folder read at the start is put back.
  paths::setApplicationDataFolder(appData);
}

}  // namespace
}  // namespace pel
