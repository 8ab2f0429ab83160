// Player settings: the choices of the settings panel, kept in the preference
// store and read wherever they take effect.
//
//   kSoundMutedKey   int, 1 = the scratching sound is muted (missing: sound on)
//   kVibrationKey    int, 0 = no vibration (missing: vibration on)
//   kAutoRevealKey   int, 1 = the scratch screen reveals the rest of the
//                    picture by itself once most of its lines are scratched,
//                    0 = never (missing: the deployment's choice, on when its
//                    autoRevealAt is above 0)
//
// A setter writes the store and persists it at once (false when the store
// could not be written; the value stays in memory and holds for the run).
#pragma once

namespace pel::settings {

inline constexpr const char* kSoundMutedKey = "soundMuted";
inline constexpr const char* kVibrationKey = "vibration";
inline constexpr const char* kAutoRevealKey = "autoReveal";

// The share of the picture's lines at which auto-reveal starts when the
// deployment names none.
inline constexpr float kDefaultAutoRevealAt = 0.85f;

bool soundOn();
bool setSoundOn(bool on);
bool vibrationOn();
bool setVibrationOn(bool on);
bool autoRevealOn();
bool setAutoRevealOn(bool on);
// The line share at which auto-reveal starts: the deployment's autoRevealAt
// when it is in (0, 1), kDefaultAutoRevealAt otherwise.
float autoRevealAt();

}  // namespace pel::settings
