/*
 * Turns brush movement into the loudness of one looping sound. The stroke listener reports each
 * line to onLine, which adds the swept share to swept_; onFrame turns the sum into a mixer level
 * and clears it for the next frame. The mute choice lives in the player settings, not here, so it
 * is read anew whenever it is needed.
 */
#include "screens/scratch/scratch_sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/brush_stamp.h"
#include "engine/scratch_card.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav.h"
#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "screens/scratch/scratch_screen_log.h"

namespace pel {
namespace {

// Gives the mixer the scratching loop once per run.
void loadLoop() {
  // A failed load leaves the mixer without a loop, so the next opening of the screen tries again.
  if (mixer().hasLoop()) return;
  for (const std::string& root : paths::resourceRoots()) {
    const std::string file = root + "/" + ScratchSound::kSoundResource + ".wav";
    // The first root that has the file decides: if that file is unusable the search ends there,
    // and later roots are not tried.
    if (!files::fileExists(file)) continue;
    std::vector<std::uint8_t> bytes;
    DecodedSound sound;
    if (!files::readBytes(file, bytes) || !decodeWav(bytes, sound) || sound.sampleRate != Mixer::kSampleRate) {
      log::error(pel::scratch_screen_log::kSoundUnusable, file);
      return;
    }
    mixer().setLoop(std::move(sound.samples));
    return;
  }
  log::error(pel::scratch_screen_log::kNoSound, ScratchSound::kSoundResource);
}

}  // namespace

void ScratchSound::describe(TypeBuilder<ScratchSound>& t) {
  t.field("Card", &ScratchSound::Card)
      .field("MuteIcon", &ScratchSound::MuteIcon)
      .op("ToggleMute", &ScratchSound::ToggleMute)
      .op("ShowMute", &ScratchSound::ShowMute);
}

void ScratchSound::onScreenOpen() {
  loadLoop();
  mixer().setLevel(0.0f);
  // The callback holds this object's address, which is why onDestroyed must unhook it.
  strokes_.onLine = [this](glm::vec2 a, glm::vec2 b) { onLine(a, b); };
  strokes_.follow(Card);
  ShowMute();
}

void ScratchSound::onDestroyed() {
  mixer().setLevel(0.0f);
  strokes_.unhook();
}

void ScratchSound::onLine(glm::vec2 start, glm::vec2 end) {
  const std::optional<BrushStamp> stamp = brushStamp(*Card);
  const float area = Card->imageSize.x * Card->imageSize.y;
  if (!stamp || area <= 0.0f) return;
  // The reach goes from the brush's centre to its edge, hence the doubling. With a reach of 10 on
  // a 1000 x 1000 picture, a line of length 50 adds 50 * 20 / 1000000 = 0.001, which is level 0.5
  // at a full share of 0.002. Lines that overlap count again.
  const float width = 2.0f * stamp->reach().x;
  swept_ += glm::distance(start, end) * width / area;
}

void ScratchSound::onFrame() {
  // This frame's lines were drawn in the card's tick, before this one.
  const float level = muted() ? 0.0f : std::min(1.0f, swept_ / kFullLevelShare);
  mixer().setLevel(level);
  // Cleared even while muted, so that sound turned on later does not start with a stored-up sum.
  swept_ = 0.0f;
  strokes_.follow(Card);
}

bool ScratchSound::muted() const { return !settings::soundOn(); }

void ScratchSound::ToggleMute() {
  // muted() still gives the old choice here, so passing it as the new "sound on" value flips the
  // setting; the calls below see the new one.
  settings::setSoundOn(muted());
  if (muted()) mixer().setLevel(0.0f);
  ShowMute();
}

void ScratchSound::ShowMute() {
  if (MuteIcon) MuteIcon->sprite = Resources::load<Sprite>(muted() ? "ui/icon_sound_off" : "ui/icon_sound");
}

}  // namespace pel
