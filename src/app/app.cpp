/*
 * Runs the program from the command line to its exit code. Settings, replay and screenshot folder
 * are prepared first, so that their failures end the run before any graphics start. Then the
 * context is made, and the engine with its services lives in an inner block around either the
 * window loop or the headless loop. Recording and preferences are saved after the loop, while the
 * engine still exists. A failure there is remembered in one flag, so the remaining steps still
 * run.
 */
#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_log.h"
#include "app/config.h"
#include "app/options.h"
#include "app/register_types.h"
#include "app/run_plan.h"
#include "app/screen_clear.h"
#include "app/picture_import.h"
#include "app/start_up.h"
#include "app/sdl_audio.h"
#include "app/sdl_window.h"
#include "app/window_loop.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/audio/null_audio.h"
#include "platform/input/input.h"
#include "platform/input/session.h"
#include "platform/log/log.h"
#include "platform/render/headless_context.h"
#include "platform/render/scene_drawing.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/random.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/screen_fade.h"

namespace pel::app {
namespace {
// Without a seed option, headless runs all start from this value and so draw the same random
// sequence.
constexpr std::uint32_t kHeadlessSeed = 1;

// The window or the headless context, current; null after an error line,
// with the exit code set.
std::unique_ptr<GraphicsContext> makeContext(const Options& o, int& exitCode) {
  if (o.headless) {
    auto context = HeadlessContext::create(o.width, o.height);
    if (context->valid()) return context;
    log::error("app: no OpenGL ES 3 context for the headless run (see the line above)");
    exitCode = kExitNoContext;
    return nullptr;
  }
  auto window = SdlWindow::open("Pelloria", o.width, o.height);
  if (window->valid()) return window;
  log::error("app: " + window->failureText());
  // A missing display gets its own exit code; every other window failure counts as a missing
  // context.
  exitCode = window->failure() == WindowFailure::NoDisplay ? kExitNoDisplay : kExitNoContext;
  return nullptr;
}
}  // namespace

int run(int argc, char** argv) {
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    log::error("pelloria: " + parsed.problem);
    return kExitBadCommandLine;
  }
  const Options& o = *parsed.options;
  const std::vector<std::string> screens = sceneNames();
  if (o.help) {
    std::fputs(usageText(screens).c_str(), stdout);
    return kExitOk;
  }
  // Checked before the data folder is prepared, so a mistyped screen name leaves no trace on disk.
  if (!o.scene.empty() && std::find(screens.begin(), screens.end(), o.scene) == screens.end()) {
    log::error("pelloria: there is no screen \"" + o.scene + "\"; --scene takes one of " + screenList(screens));
    return kExitBadCommandLine;
  }

  prepareDataFolder(o.dataDir);
  // Taken before the configuration, an import or a screen can change a preference; the comparison
  // at the end then notices all such changes.
  const std::uint64_t prefsAsLoaded = prefs().changeCount();
  if (!o.appDataDir.empty()) paths::setApplicationDataFolder(o.appDataDir);
  // Problems in the configuration do not stop the run; they only decide the exit code at the end.
  const LoadedConfig config = loadConfig(shippedConfigFile(), paths::dataFolder() + "/config.json");
  applyConfig(config.config);
  desktopShareSheet().setOpener(config.config.shareOpener);

  RunPlan plan;
  plan.frames = o.frames;
  if (!o.replayFile.empty() && !loadSession(o.replayFile, plan.replay)) {
    log::error("app: cannot replay " + o.replayFile);
    return kExitRunFailed;
  }
  ScreenshotSchedule screenshots(o.screenshotDir, o.screenshotAt);
  if (!screenshots.prepare()) return kExitRunFailed;
  // The plan only points to the schedule, which therefore has to outlive both loops.
  plan.screenshots = &screenshots;

  // An explicit seed wins in either mode; a window run without one is not seeded here.
  if (o.seed) random::seed(*o.seed);
  else if (o.headless) random::seed(kHeadlessSeed);
  // Layouts find their components by registered name, so this must come before the first screen
  // opens.
  registerAllTypes();
  if (!o.importFile.empty()) importPictureFile(o.importFile);

  // The first screen's pictures decode on the workers while the graphics
  // context starts.
  const std::string first = o.scene.empty() ? config.config.firstScreen : o.scene;
  prefetchScene(first);
  int exitCode = kExitOk;
  std::unique_ptr<GraphicsContext> context = makeContext(o, exitCode);
  if (!context) return exitCode;

  bool ok = true;
  {
    // The context is declared outside this block, so the engine and all that is attached to it are
    // destroyed while the context still exists.
    Engine engine;
    attachInput(engine);
    installSceneDrawing(engine);
    clearScreenFirst(engine);
    ScreenFade fade(engine);
    ads::TestAdService adService(config.config.testAds);
    adService.install();
    adService.attach(engine);
    SessionRecorder recorder;
    // Started before the first screen opens, so the recording covers the run from its beginning.
    if (!o.recordFile.empty()) recorder.start();

    if (!openFirstScreen(engine, first)) {
      log::error("app: the first screen \"" + first + "\" did not open");
      return kExitRunFailed;
    }
    // Null in a headless run; this one pointer selects both the sound device and the loop.
    auto* window = dynamic_cast<SdlWindow*>(context.get());
    // Sound: the real device in a window, the null one (what tests measure)
    // in a headless run.
    SdlAudioDevice speakers;
    // Both devices are declared out here, not in the branches, so that the chosen one lasts
    // through the loop.
    NullAudioDevice silence;
    if (window)
      speakers.open();
    else
      silence.attach(engine);
    if (window) {
      SdlWindowHost host(*window);
      ok = runWindow(engine, host, plan);
    } else {
      ok = runHeadless(engine, *context, plan);
    }

    recorder.stop();
    // A recording that cannot be written fails the run, but the preferences below are still saved.
    if (!o.recordFile.empty() && !saveSession(o.recordFile, recorder.session())) {
      log::error(app_log::kSessionNotWritten, o.recordFile);
      ok = false;
    }
    // An unchanged store whose files are in place is not written again.
    const bool prefsInPlace = files::fileExists(prefs().file()) && files::fileExists(prefs().lastGoodFile());
    // Saves if the count moved or either file is missing. With a count of 5 at loading and 5 now,
    // and both files present, nothing is written.
    if ((prefs().changeCount() != prefsAsLoaded || !prefsInPlace) && !prefs().save()) ok = false;
  }
  // The input facade is shared by the whole program and outlives the engine, so its state is
  // cleared separately.
  input().reset();
  // A failed run outranks configuration problems: with both, the caller sees kExitRunFailed.
  if (!ok) return kExitRunFailed;
  return config.problems > 0 ? kExitConfigProblems : kExitOk;
}

}  // namespace pel::app
