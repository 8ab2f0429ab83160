/*
 * Prepares the data folder, puts the configuration in force and opens the first screen.
 */
#include "app/start_up.h"

#include "app/app_log.h"
#include "deployment/deployment.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/runtime/engine.h"
#include "platform/storage/preferences.h"
#include "screens/gallery/go_Start.h"
#include "state/start_up_recovery.h"

namespace pel::app {

void prepareDataFolder(const std::string& folder) {
  if (!folder.empty()) paths::setDataFolder(folder);
  // A folder that cannot be made is only logged; the steps below run all the same.
  if (!files::createFolder(paths::dataFolder()))
    log::error(app_log::kDataFolderNotMade, paths::dataFolder());
  // Recovery needs the folder already chosen, and comes before rebindPrefs() so the preference
  // store is not bound to files still awaiting repair.
  pel::recoverSaveFiles();
  rebindPrefs();
  log::info(app_log::kDataFolder, paths::dataFolder());
}

bool openFirstScreen(Engine& engine, const std::string& name) {
  if (name != go_Start::kScreenName) go_Start::setUpData();
  return engine.openSceneNow(name);
}

void applyConfig(const AppConfig& config) {
  setDeployment(config.deployment);
  http::appSession().setSettings(config.http);
}

}  // namespace pel::app
