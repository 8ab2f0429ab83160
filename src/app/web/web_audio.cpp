#include "app/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "app/web/web_log.h"
#include "platform/audio/mixer.h"
#include "platform/log/log.h"

namespace pel::app {
namespace {
std::array<float, WebAudioDevice::kBlockSamples> block;
double pulled = 0.0;  // samples played so far
float peak = 0.0f;    // loudest sample since the page last asked
int silentBlocks = 0;  // blocks in a row that ended with the mixer silent

// clang-format off
// 0 no Web Audio; 1 listening for the first gesture.
EM_JS(int, pelloriaAudioListen, (int rate, int blockSamples, float* samples), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  const audio = Module.pelloriaAudio = {state: "waiting", context: null, resumes: 0};
  const gestures = ["touchend", "pointerup", "mousedown", "keydown"];
  const start = () => {
    gestures.forEach((g) => window.removeEventListener(g, start, true));
    let context;
    try {
      context = new Context({sampleRate: rate, latencyHint: "interactive"});
    } catch (e) {
      audio.state = "refused";
      Module._pelloria_web_audio_failed(0);
      return;
    }
    if (context.sampleRate !== rate) {
      audio.state = "refused";
      Module._pelloria_web_audio_failed(context.sampleRate);
      context.close();
      return;
    }
    // Suspending and resuming are queued by the context in the order asked;
    // `paused` is what was asked last.
    const pause = () => {
      if (audio.paused) return;
      audio.paused = true;
      context.suspend();
    };
    audio.paused = false;
    const node = context.createScriptProcessor(blockSamples, 0, 1);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      Module._pelloria_web_audio_pull(out.length);
      out.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + out.length));
      if (Module._pelloria_web_audio_silent()) pause();
    };
    node.connect(context.destination);
    audio.context = context;
    audio.node = node;
    audio.state = "starting";
    context.resume().then(() => { audio.state = context.state; }, () => { audio.state = "refused"; });
    context.onstatechange = () => { audio.state = context.state; };
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) pause();
      else Module._pelloria_web_audio_update();
    });
  };
  gestures.forEach((g) => window.addEventListener(g, start, true));
  return 1;
});

// Resumes the suspended context while the page is shown.
EM_JS(void, pelloriaAudioResume, (), {
  const audio = Module.pelloriaAudio;
  if (!audio || !audio.context || !audio.paused || document.hidden) return;
  audio.paused = false;
  audio.resumes++;
  audio.context.resume();
});
// clang-format on
}  // namespace

bool WebAudioDevice::open() {
  if (pelloriaAudioListen(Mixer::kSampleRate, kBlockSamples, block.data()) != 0) return true;
  log::info(web_log::kNoWebAudio);
  return false;
}

void WebAudioDevice::update() {
  if (mixer().level() <= 0.0f) return;
  silentBlocks = 0;
  pelloriaAudioResume();
}

}  // namespace pel::app

// Renders the next `count` samples of the mixer into the device's block.
extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_audio_pull(int count) {
  using namespace pel::app;
  const std::span<float> out(block.data(), static_cast<std::size_t>(std::clamp(count, 0, WebAudioDevice::kBlockSamples)));
  pel::mixer().render(out);
  pulled += static_cast<double>(out.size());
  for (float s : out) peak = std::max(peak, std::abs(s));
  silentBlocks = pel::mixer().silent() ? silentBlocks + 1 : 0;
}

// Whether the device may pause: the mixer has been silent long enough.
extern "C" EMSCRIPTEN_KEEPALIVE int pelloria_web_audio_silent() {
  return pel::app::silentBlocks >= pel::app::WebAudioDevice::kPauseAfterSilentBlocks ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_audio_update() { pel::app::WebAudioDevice().update(); }

extern "C" EMSCRIPTEN_KEEPALIVE void pelloria_web_audio_failed(int rate) {
  if (rate > 0)
    pel::log::info(pel::web_log::kSoundRateRefused,
                   std::to_string(rate) + " Hz, not " + std::to_string(pel::Mixer::kSampleRate) + " Hz");
  else
    pel::log::info(pel::web_log::kSoundDeviceRefused);
}

// Samples the device pulled so far.
extern "C" EMSCRIPTEN_KEEPALIVE double pelloria_web_audio_pulled() { return pel::app::pulled; }

// The loudest sample pulled since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE double pelloria_web_audio_peak() {
  // Reading resets the peak, so two callers would each see only part of the sound.
  const double loudest = pel::app::peak;
  pel::app::peak = 0.0f;
  return loudest;
}
