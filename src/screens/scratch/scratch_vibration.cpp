/*
 * Turns brush movement and the end of a picture into vibration pulses. onLine gathers the swept
 * share between ticks, and onFrame takes it, checks whether Celebration has just appeared and asks
 * for at most one pulse. It shares its full-strength threshold with ScratchSound, so touch and
 * sound peak at the same speed.
 */
#include "screens/scratch/scratch_vibration.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/brush_stamp.h"
#include "engine/scratch_card.h"
#include "platform/audio/vibrator.h"
#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "screens/scratch/scratch_sound.h"
#include "panels/player_settings.h"

namespace pel {

void ScratchVibration::describe(TypeBuilder<ScratchVibration>& t) {
  t.field("Card", &ScratchVibration::Card).field("Celebration", &ScratchVibration::Celebration);
}

void ScratchVibration::onScreenOpen() {
  if (!Card) log::error("ScratchVibration: " + object().path() + " has no Card");
  // A celebration already showing when the screen opens is not news, so it must not set off the
  // finish pulse.
  celebrating_ = Celebration && Celebration->activeSelf();
  strokes_.onLine = [this](glm::vec2 a, glm::vec2 b) { onLine(a, b); };
  strokes_.follow(Card);
}

void ScratchVibration::onDestroyed() {
  strokes_.unhook();
  // The empty pattern stops the vibrator; it is sent only if this component has asked for a pulse.
  if (asked_) vibrator().play({});
}

void ScratchVibration::onLine(glm::vec2 start, glm::vec2 end) {
  const std::optional<BrushStamp> stamp = brushStamp(*Card);
  const float area = Card->imageSize.x * Card->imageSize.y;
  if (!stamp || area <= 0.0f) return;
  swept_ += glm::distance(start, end) * 2.0f * stamp->reach().x / area;
}

void ScratchVibration::onFrame() {
  // This frame's lines were drawn in the card's tick, before this one.
  const float swept = std::exchange(swept_, 0.0f);
  const bool celebrating = Celebration && Celebration->activeSelf();
  // True only on the tick where Celebration goes from hidden to shown, so the long pulse is asked
  // for once.
  const bool finished = celebrating && !celebrating_;
  celebrating_ = celebrating;
  strokes_.follow(Card);
  // Leaves only after the sum and celebrating_ are up to date, so turning vibration on later does
  // not replay old movement or an old finish.
  if (!settings::vibrationOn() || !vibrator().available()) return;
  if (finished) {
    vibrator().play({kFinishPulseMs});
    asked_ = true;
  } else if (swept > 0.0f) {
    const float level = std::min(1.0f, swept / ScratchSound::kFullLevelShare);
    // A share of 0.001 is level 0.5 and gives 6 ms; 0.0001 is level 0.05, which rounds to 1 ms and
    // is raised to the minimum of 2.
    const int ms = std::max(kMinTextureMs, static_cast<int>(std::lround(level * kMaxTextureMs)));
    vibrator().play({ms});
    asked_ = true;
  }
}

}  // namespace pel
