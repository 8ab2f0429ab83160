// The pelloria program in a browser page.
//
// The page (app/web/page/) mounts the data folder /data on the browser's
// IndexedDB and fills it before main() runs. The page has no install folder:
// the application data folder is a folder of the data folder
// (/data/appdata), where main() makes the folder an install ships, so the
// earlier mask painter's masks are stored with the rest. The resources are
// the page's preloaded file system (/content, /generated), where the covers and
// patterns arrive one by one when a screen needs them (page/pictures.js):
// the engine's scene gate holds a screen load until they came, the first
// screen's came before main(); the page's helper worker decoded those a
// screen waits for, and the texture loader takes its pixels instead of
// decoding the files here (register_types.h). main() loads the
// configuration as the desktop app does (the browser's share sheet and link
// opener are in force by default there), makes the WebGL 2 context on #canvas, the sound
// device (app/web/web_audio.h, started by the first gesture) and the vibration
// motor where the browser has one (app/web/web_vibration.h), opens the
// first screen and runs frames from requestAnimationFrame callbacks, on
// demand as the desktop window does (app/frame_demand.h): at most at the
// engine's target frame rate while something happens, and none while
// nothing does. Then no callback is asked for: an input event or a resize
// asks for one, and so does a timer set for the engine's next due time. A
// hidden page gets no callbacks at all. A page can be
// closed or reloaded at any moment without warning the app, so the
// preference store is persisted after every frame that changed it (the
// desktop app does it at its end). A failure that leaves nothing to show is one error line and a
// message on the page (Module.pelloriaFailed).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/eventloop.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/frame_demand.h"
#include "app/frame_pacer.h"
#include "app/register_types.h"
#include "app/screen_clear.h"
#include "app/start_up.h"
#include "app/web/frame_request.h"
#include "app/web/html5_input.h"
#include "app/web/web_audio.h"
#include "app/web/web_log.h"
#include "app/web/web_vibration.h"
#include "panels/obj_msgPanel.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/input/input.h"
#include "platform/input/input_queue.h"
#include "platform/render/register_types.h"
#include "platform/render/scene_drawing.h"
#include "platform/runtime/field_traits.h"
#include "platform/render/web/canvas_context.h"
#include "platform/runtime/engine.h"
#include "platform/log/log.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/screen_fade.h"
#include "state/util_SaveData.h"

namespace pel::app {
namespace {
constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/data";

struct WebApp {
  std::unique_ptr<CanvasContext> context;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ScreenFade> fade;
  std::unique_ptr<ads::TestAdService> adService;
  WebAudioDevice speakers;
  InputQueue queue;
  FramePacer pacer;
  bool resized = true;
  bool callbackAsked = false;  // an animation frame callback is due
  long timer = 0;              // the wake-up for the engine's next due time, 0 when none
  std::uint64_t savedPrefs = 0;  // prefs().changeCount() at the last save
  double lastFrameMs = 0.0;      // how long the last engine frame took
  bool backWanted = false;       // the page holds a history entry for the back key
};

WebApp& app() {
  static WebApp* made = new WebApp();  // lives as long as the page
  return *made;
}

// clang-format off
EM_JS(void, pelloriaReportFailure, (const char* text), {
  if (Module.pelloriaFailed) Module.pelloriaFailed(UTF8ToString(text));
});
// clang-format on

int fail(const std::string& text) {
  log::error("app: " + text);
  pelloriaReportFailure(text.c_str());
  return 1;
}

EM_BOOL frame(double milliseconds, void*);

// Asks for an animation frame callback (at most one at a time); a timer set
// for a later one is no longer needed.
void wake() {
  WebApp& a = app();
  if (a.timer != 0) {
    emscripten_clear_timeout(a.timer);
    a.timer = 0;
  }
  if (a.callbackAsked) return;
  a.callbackAsked = true;
  emscripten_request_animation_frame(frame, nullptr);
}

void wakeFromTimer(void*) {
  app().timer = 0;
  wake();
}

// clang-format off
EM_JS(int, pelloriaDecodedSize, (const char* file, int* width, int* height), {
  var picture = Module.pelloriaDecodedPicture ? Module.pelloriaDecodedPicture(UTF8ToString(file)) : null;
  if (!picture) return 0;
  HEAP32[width >> 2] = picture.width;
  HEAP32[height >> 2] = picture.height;
  return 1;
});
EM_JS(void, pelloriaTakeDecoded, (const char* file, std::uint8_t* into), {
  var name = UTF8ToString(file);
  HEAPU8.set(Module.pelloriaDecodedPicture(name).rgba, into);
  Module.pelloriaForgetDecoded(name);
});
EM_JS(void, pelloriaGraphicsStarted, (), {
  if (Module.pelloriaGraphicsStarted) Module.pelloriaGraphicsStarted();
});
// clang-format on

// The pictures the page's helper decoded as they came (page/pictures.js),
// taken instead of decoding their files here.
bool takeDecodedPicture(const std::string& file, std::vector<std::uint8_t>& rgba, int& width, int& height) {
  int w = 0, h = 0;
  if (pelloriaDecodedSize(file.c_str(), &w, &h) == 0 || w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  pelloriaTakeDecoded(file.c_str(), rgba.data());
  width = w;
  height = h;
  return true;
}

// clang-format off
EM_JS(int, pelloriaPicturesReady, (const char* screen, const char* extra), {
  return Module.pelloriaPrepareScene ? Module.pelloriaPrepareScene(UTF8ToString(screen), UTF8ToString(extra)) : 1;
});
EM_JS(void, pelloriaFillPictures, (double afterMs), {
  if (Module.pelloriaFillPictures) Module.pelloriaFillPictures(afterMs);
});
// clang-format on

// The pictures screen `name` loads beyond those its layout names, by paths
// its components build from the picture chosen in the gallery: its cover,
// its line weights and its pattern. (A component that loads another such
// picture adds it here; the browser tests fail on a resource not found.)
std::string picturesBeyondLayout(const std::string& name) {
  const std::int32_t item = util_SaveData::g_selectItemID;
  const std::string id = std::to_string(item);
  if (name == "S_fingerEdit") {
    const std::string pattern = std::to_string(util_SaveData::chkPtnID(item));
    return "Surface/" + id + "\nSurface/lines/" + id + "\nptnImg/" + pattern + "\nptnImg/mini/" + pattern;
  }
  if (name == "S_paint") return "Surface/" + id + "\nSurface/color/" + id;
  return "";
}

// The engine's gate for screen loads: a screen opens once its pictures came
// (page/pictures.js fetches the missing ones and wakes the loop). A few
// seconds after the first picture opened, the rest come in the background.
bool picturesArrived(const std::string& name) {
  if (pelloriaPicturesReady(name.c_str(), picturesBeyondLayout(name).c_str()) == 0) return false;
  if (name == "S_fingerEdit") pelloriaFillPictures(3000.0);
  return true;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
  app().resized = true;
  wake();
  return EM_FALSE;
}

void persistPrefs(WebApp& a) {
  if (prefs().changeCount() == a.savedPrefs) return;
  a.savedPrefs = prefs().changeCount();
  if (!prefs().save()) log::error(web_log::kPreferencesNotStored);
}

// The page keeps a history entry of its own exactly while the open screen
// has a use for the back key (start.js), so the browser's back leaves the
// page where the app has none.
void followBackKeyUse(WebApp& a) {
  const bool wanted = input().backKeyWanted();
  if (wanted == a.backWanted) return;
  a.backWanted = wanted;
  EM_ASM({ if (Module.pelloriaWantBack) Module.pelloriaWantBack($0 !== 0); }, wanted ? 1 : 0);
}

// Callbacks come at the display's refresh: a frame due within a quarter of a
// frame period runs in this one, not a refresh later.
bool dueNow(double wait, const Engine& engine) {
  return wait != kForever && wait <= FramePacer::period(engine.targetFrameRate()) / 4.0;
}

EM_BOOL frame(double milliseconds, void*) {
  WebApp& a = app();
  a.callbackAsked = false;
  const double now = milliseconds / 1000.0;
  const double wait = secondsToNextFrame(*a.engine, a.pacer, now, a.resized || a.queue.hasPending());
  if (!dueNow(wait, *a.engine)) {
    if (wait == kForever) return EM_FALSE;  // asleep until an event
    if (wait <= FramePacer::period(a.engine->targetFrameRate())) wake();
    else a.timer = emscripten_set_timeout(wakeFromTimer, wait * 1000.0, nullptr);
    return EM_FALSE;
  }
  const double delta = a.pacer.startFrame(now, a.engine->targetFrameRate());
  if (a.resized) {
    a.context->refreshSize();
    a.resized = false;
  }
  const CanvasSize size = a.context->size();
  a.queue.applyPending(input().live(), {static_cast<float>(size.drawableWidth), static_cast<float>(size.drawableHeight)});
  const double began = emscripten_get_now();
  a.engine->runFrame(delta);
  a.lastFrameMs = emscripten_get_now() - began;
  a.speakers.update();
  persistPrefs(a);
  followBackKeyUse(a);
  wake();  // the next callback decides whether another frame is wanted
  return EM_FALSE;
}

}  // namespace

void requestFrame() {
  if (app().engine) app().engine->requestFrame();
  wake();
}

namespace {

int start() {
  WebApp& a = app();
  prepareDataFolder(kDataFolder);
  const std::string shippedFolder = paths::applicationDataFolder() + "/" PELLORIA_APP_DATA_SHIPPED_FOLDER;
  if (!files::createFolder(shippedFolder)) log::error(web_log::kAppDataFolderNotMade, shippedFolder);
  a.savedPrefs = prefs().changeCount();
  // The site's own deployment values (web/config.json beside the shipped
  // file: no registration server, since the site ships without one) lie
  // between the shipped file and the data folder's.
  const std::string shipped = shippedConfigFile();
  const std::string site = shipped.substr(0, shipped.rfind('/') + 1) + "web/config.json";
  const LoadedConfig config = loadConfig(shipped, {site, paths::dataFolder() + "/config.json"});
  applyConfig(config.config);
  registerAllTypes();
  setDecodedPictures(takeDecodedPicture);

  a.context = CanvasContext::create(kCanvas);
  if (!a.context->valid()) return fail("this browser has no WebGL 2, which the app draws with");
  pelloriaGraphicsStarted();
  a.engine = std::make_unique<Engine>();
  a.engine->setSceneGate(picturesArrived);
  attachInput(*a.engine);
  installSceneDrawing(*a.engine);
  clearScreenFirst(*a.engine);
  a.fade = std::make_unique<ScreenFade>(*a.engine);
  a.adService = std::make_unique<ads::TestAdService>(config.config.testAds);
  a.adService->install();
  a.adService->attach(*a.engine);

  input().setLiveMode(true);
  input().setTouchSupported(EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0);
  attachHtml5Input(kCanvas, a.queue, wake);
  a.speakers.open();
  installWebVibration();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);

  if (!openFirstScreen(*a.engine, config.config.firstScreen))
    return fail("the first screen \"" + config.config.firstScreen + "\" did not open");
  wake();
  return 0;
}
}  // namespace
}  // namespace pel::app

// The browser refused to store the data folder (its storage is full); what
// IndexedDB held before stays as it was. The scratch screen says so as a
// failed save of its own does; any other screen's message panel says
// "Failed to save data".
extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_store_failed() {
  pel::log::error(pel::web_log::kStorageRefused);
  pel::Scene* scene = pel::Engine::exists() ? pel::Engine::current().scene() : nullptr;
  obj_ScratchUI* scratch = scene ? scene->findFirst<obj_ScratchUI>(true) : nullptr;
  obj_msgPanel* panel = scene ? scene->findFirst<obj_msgPanel>(true) : nullptr;
  if (scratch && !scratch->onSaveFailed.empty()) pel::invokeAll(scratch->onSaveFailed);
  else if (panel) panel->openPanl("Failed to save data");
  if (pel::Engine::exists()) pel::Engine::current().requestFrame();
  pel::app::wake();
}

// The page's pictures for a held screen arrived: the load is tried again.
extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_wake() {
  if (pel::Engine::exists()) pel::Engine::current().retryHeldLoad();
  pel::app::wake();
}

// Milliseconds the last engine frame took on the page's thread (the GPU's
// share only where the frame waited for it, as a read-back does), for the
// page's frame measurement.
extern "C" EMSCRIPTEN_KEEPALIVE double pelloria_web_frame_ms() { return pel::app::app().lastFrameMs; }

// Whether the frame loop sleeps: 0 while frames run, 1 when it sleeps until
// the engine's next due time (or an event before it), 2 when only an event
// can wake it.
extern "C" EMSCRIPTEN_KEEPALIVE int pelloria_web_idle() {
  const pel::app::WebApp& a = pel::app::app();
  return a.callbackAsked ? 0 : a.timer != 0 ? 1 : 2;
}

int main() { return pel::app::start(); }
