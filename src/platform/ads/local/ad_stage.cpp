/*
 * Keeps the shown banners and at most one full-screen ad, and turns input into that ad's
 * callbacks. present() captures the input and starts the clock; update() then reports the reward,
 * clicks and closing. Every way an ad ends, including destruction of the stage, gives the input
 * back.
 */
#include "platform/ads/local/ad_stage.h"

#include <algorithm>
#include <utility>

#include "platform/ads/local/ad_layout.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"

namespace pel::ads {

AdStage::~AdStage() {
  if (ad_) input().setInputCaptured(false);
}

std::uint64_t AdStage::addBanner(std::string adUnitId, AdSize size, AdPosition position) {
  const std::uint64_t id = nextBannerId_++;
  banners_.push_back({id, std::move(adUnitId), size, position});
  return id;
}

void AdStage::removeBanner(std::uint64_t id) {
  std::erase_if(banners_, [id](const ShownBanner& b) { return b.id == id; });
}

// A refusal leaves the ad on screen, its clock and the input capture untouched.
bool AdStage::present(FullScreenAd ad, double now) {
  if (ad_) return false;
  ad_ = std::move(ad);
  shownAt_ = now;
  earnedReported_ = false;
  presses_.clear();
  input().setInputCaptured(true);
  return true;
}

// For an ad of 5 seconds shown at 10.0, about 3 seconds remain at 12.0; from 15.0 on the result is
// 0.
float AdStage::remaining(double now) const {
  if (!ad_) return 0.0f;
  // Allow for the rounding of a clock that sums frame deltas.
  const double left = static_cast<double>(ad_->watchSeconds) - (now - shownAt_) - Engine::kClockTolerance;
  return left > 0.0 ? static_cast<float>(left) : 0.0f;
}

const char* AdStage::buttonLabel(double now) const {
  return ad_ && ad_->kind == FullScreenAd::Kind::Rewarded && remaining(now) > 0.0f ? "Skip" : "Close";
}

void AdStage::update(double now, const InputFrame& frame, int screenWidth, int screenHeight) {
  // The held states are recorded even with no ad up, so a button or key already down when an ad
  // appears does not count as a new press.
  const bool mouseHeld = frame.mouseHeld[0];
  const bool mouseWasHeld = std::exchange(mouseWasHeld_, mouseHeld);
  const bool backHeld = frame.keysHeld.count(Key::Escape) != 0;
  const bool backWasHeld = std::exchange(backWasHeld_, backHeld);
  if (!ad_) return;

  // The reward is reported before the taps are handled, so a close in the same frame comes after
  // it. The flag limits it to once per ad.
  if (ad_->kind == FullScreenAd::Kind::Rewarded && !earnedReported_ && remaining(now) <= 0.0f) {
    earnedReported_ = true;
    if (ad_->earned) ad_->earned();
  }

  std::vector<std::pair<glm::vec2, glm::vec2>> taps;
  auto release = [&](int pointer, glm::vec2 at, bool counts) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointer; });
    // A release whose press was not recorded, such as a finger put down before the ad appeared, is
    // ignored.
    if (it == presses_.end()) return;
    if (counts) taps.emplace_back(it->at, at);
    presses_.erase(it);
  };
  for (const Touch& t : frame.touches) {
    if (t.phase == TouchPhase::Began) presses_.push_back({t.fingerId, t.position});
    else if (t.phase == TouchPhase::Ended) release(t.fingerId, t.position, true);
    else if (t.phase == TouchPhase::Canceled) release(t.fingerId, t.position, false);
  }
  // Pointer -1 stands for the mouse in the list of presses.
  if (mouseHeld && !mouseWasHeld) presses_.push_back({-1, frame.mousePosition});
  if (!mouseHeld && mouseWasHeld) release(-1, frame.mousePosition, true);

  for (const auto& [down, up] : taps) {
    // An earlier tap of this frame may have closed the ad.
    if (!ad_) break;
    tap(down, up, now, screenWidth, screenHeight);
  }
  // The back key is the close button (the skip of a rewarded ad that still
  // counts down).
  if (ad_ && backHeld && !backWasHeld) close(remaining(now) <= 0.0f);
}

// A tap counts by both its ends: both on the button closes, both outside clicks the ad, and a
// slide across the button's edge does nothing.
void AdStage::tap(glm::vec2 down, glm::vec2 up, double now, int screenWidth, int screenHeight) {
  const PixelRect button = closeButtonRect(screenWidth, screenHeight);
  const bool onButton = button.contains(down) && button.contains(up);
  if (onButton) {
    close(remaining(now) <= 0.0f);
  } else if (!button.contains(down) && !button.contains(up)) {
    if (ad_->clicked) ad_->clicked();
  }
}

// The ad is moved out and the stage emptied before the callback runs, so closed() may present the
// next ad at once. Releasing the input after the callback would undo that new ad's capture.
void AdStage::close(bool watched) {
  FullScreenAd ad = std::move(*ad_);
  ad_.reset();
  presses_.clear();
  input().setInputCaptured(false);
  if (ad.closed) ad.closed(watched);
}

// Drops the ad without calling closed().
void AdStage::clear() {
  if (!ad_) return;
  ad_.reset();
  presses_.clear();
  input().setInputCaptured(false);
}

}  // namespace pel::ads
