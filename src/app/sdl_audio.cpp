/*
 * Opens an SDL device whose callback has the mixer fill SDL's buffer directly; started_ and
 * device_ record what the destructor must undo.
 */
#include "app/sdl_audio.h"

#include <span>
#include <string>

#include <SDL.h>

#include "platform/audio/mixer.h"
#include "platform/log/log.h"

namespace pel::app {
namespace {

void pull(void*, Uint8* stream, int bytes) {
  mixer().render(std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

bool SdlAudioDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("app: no sound (") + SDL_GetError() + "); playing silently");
    return false;
  }
  // Set before the device opens, so the subsystem is also shut down when opening fails.
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = pull;
  SDL_AudioSpec got{};
  // Allowing no changes (the last 0) makes SDL convert, so pull() keeps getting mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    log::info(std::string("app: no sound device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace pel::app
