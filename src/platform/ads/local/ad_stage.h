// AdStage: what the test-ad service has on the screen, and the user's taps
// on it.
//
// Banners are strips the drawing puts at their rects. A full-screen ad owns
// the screen from present() until its close button is tapped: meanwhile the
// input facade is captured, so the app's screens receive no pointer and no
// key input, and the stage reads the device state itself. A tap is a
// press and a release of one pointer (finger or left mouse button) that both
// began and ended while the ad was shown:
//   - on the close button: the ad leaves the screen, the capture is released,
//     then `closed(watched)` runs;
//   - elsewhere on the ad: `clicked()` runs.
// The back key (Escape) going down while the ad is shown does what a tap on
// the close button does; the app's screens never see that key press.
// A rewarded ad counts down `watchSeconds`; when it runs out `earned()` runs
// once. An ad counts as watched once its countdown is over (at once for an
// interstitial); closing it earlier skips it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ads/ad_network.h"

namespace pel {
struct InputFrame;
}

namespace pel::ads {

struct ShownBanner {
  std::uint64_t id = 0;
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Top;
};

struct FullScreenAd {
  enum class Kind { Interstitial, Rewarded };
  Kind kind = Kind::Interstitial;
  std::string unitId;        // ad unit or placement id, shown on the ad
  float watchSeconds = 0.0f;  // countdown of a rewarded ad
  std::function<void()> earned;
  std::function<void()> clicked;
  std::function<void(bool watched)> closed;
};

class AdStage {
 public:
  AdStage() = default;
  ~AdStage();
  AdStage(const AdStage&) = delete;
  AdStage& operator=(const AdStage&) = delete;

  // Banners: shown until removed.
  std::uint64_t addBanner(std::string adUnitId, AdSize size, AdPosition position);
  void removeBanner(std::uint64_t id);
  const std::vector<ShownBanner>& banners() const { return banners_; }

  // The full-screen ad on the screen, or null.
  const FullScreenAd* shown() const { return ad_ ? &*ad_ : nullptr; }
  // Puts `ad` on the screen at clock time `now` and captures the input.
  // Ignored (false) while another ad is shown.
  bool present(FullScreenAd ad, double now);
  // Seconds of the countdown left at `now` (0 when none is shown).
  float remaining(double now) const;
  // "Skip" while a rewarded ad counts down, otherwise "Close".
  const char* buttonLabel(double now) const;

  // One frame at clock time `now`: the countdown, then the taps of this
  // frame of device input on a screen of the given size.
  void update(double now, const InputFrame& frame, int screenWidth, int screenHeight);
  // Takes the full-screen ad off the screen without running its callbacks.
  void clear();

 private:
  struct Press {
    int pointer;  // finger id, or -1 for the mouse
    glm::vec2 at;
  };
  void tap(glm::vec2 down, glm::vec2 up, double now, int screenWidth, int screenHeight);
  void close(bool watched);

  std::vector<ShownBanner> banners_;
  std::uint64_t nextBannerId_ = 1;
  std::optional<FullScreenAd> ad_;
  double shownAt_ = 0.0;
  bool earnedReported_ = false;
  std::vector<Press> presses_;
  bool mouseWasHeld_ = false;
  bool backWasHeld_ = false;
};

}  // namespace pel::ads
