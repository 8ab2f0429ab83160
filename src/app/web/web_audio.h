// The browser's sound device: Web Audio playing the mixer (platform/audio),
// mono float samples at the mixer's rate, pulled in blocks of kBlockSamples
// by a script processor on the page's thread, where the mixer lives.
//
// Browsers start sound only from a user's gesture, so open() only listens:
// the first tap, click or key press makes the audio context at the mixer's
// rate and starts it. A browser without Web Audio, or one that refuses that
// rate, is one info line and the app plays silently, as on a machine without
// sound. The device lives as long as the page.
//
// The audio processing costs the page's thread a block every 43 ms, so it
// runs only while it has something to play: the device suspends its audio
// context once the mixer has been silent (Mixer::silent(): nothing plays, or
// the sound is muted, which sets the level to 0) for kPauseAfterSilentBlocks
// blocks in a row, so a finger that rests for a moment within a stroke
// does not stop and start it, and whenever the page is hidden; update(), called after every engine frame, resumes it when
// the mixer's level is above 0 again and the page is shown.
//
// The page can ask what the device played: Module.pelloriaAudio.state is the
// audio context's state ("waiting" for the first gesture, "starting",
// "running", "suspended", "refused"), Module.pelloriaAudio.resumes how often
// the device resumed after a pause, pelloria_web_audio_pulled() the samples
// pulled so far and pelloria_web_audio_peak() the loudest sample since it was
// last asked.
#pragma once

namespace pel::app {

class WebAudioDevice {
 public:
  // 2048 samples: 43 ms at 48 kHz, a few frames of the page's thread.
  static constexpr int kBlockSamples = 2048;
  // Half a second of silence.
  static constexpr int kPauseAfterSilentBlocks = 12;

  // Starts listening for the first gesture; false when the page has no Web
  // Audio (after an info line).
  bool open();
  // Resumes a paused device when the mixer has something to play.
  void update();
};

}  // namespace pel::app
