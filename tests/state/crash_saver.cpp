// A stand-in for the app's save traffic, for the crash test: it repairs its
// data folder as the app does at start-up, then saves in rounds through the
// app's own code — the item save pair, the ad-unlock pair, the preference
// store, a scratch state PNG, a screenshot and its share into the outbox.
//
// Usage: crash_saver DATA_FOLDER MODE N
//   kill-at N   SIGKILL itself right before its N-th file-system step
//   announce N  write one line per step to standard output, N rounds
//   count N     run N rounds, then print how many steps they took
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "state/start_up_recovery.h"
#include "state/util_SaveData.h"
#include "state/util_SaveDataAds.h"

namespace {

long steps = 0;
long killAt = 0;
bool announce = false;

void onStep(pel::files::Step, const std::string&) {
  ++steps;
  if (announce) (void)!::write(STDOUT_FILENO, "s\n", 2);
  if (steps == killAt) ::kill(::getpid(), SIGKILL);
}

void saveRound(int round) {
  util_SaveData::setPtnID(100000 + round % 16, 200000 + round);
  util_SaveData::saveData();
  util_SaveDataAds::g_unlockAdsInfobase[round % 16].isUnLock ^= 1;
  util_SaveDataAds::saveData();
  pel::prefs().setInt("round", round);
  pel::prefs().save();

  std::vector<std::uint8_t> pixels(8 * 8 * 4, static_cast<std::uint8_t>(round));
  const std::vector<std::uint8_t> png = pel::png::encodeRgba8(pixels, 8, 8);
  const std::string folder = pel::paths::dataFolder();
  pel::files::createFolder(folder + "/STex");
  pel::files::replaceAtomically(folder + "/STex/st100000.png", png);
  pel::files::replaceAtomically(folder + "/image.png", png);
  pel::desktopShareSheet().share("#Quorrix #Pelloria", "https://store.example.test/p", folder + "/image.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[2];
  const long n = std::atol(argv[3]);
  pel::log::setEcho(false);
  pel::paths::setDataFolder(argv[1]);
  pel::recoverSaveFiles();
  pel::rebindPrefs();
  util_SaveData::loadData();
  util_SaveDataAds::loadData();

  announce = mode == "announce";
  if (mode == "kill-at") killAt = n;
  pel::files::setStepHook(&onStep);
  const long rounds = mode == "kill-at" ? 1'000'000 : n;
  const int first = pel::prefs().getInt("round", 0) + 1;
  for (int round = 0; round < rounds; ++round) saveRound(first + round);
  if (mode == "count") std::printf("%ld\n", steps);
  return 0;
}
