// TestAdService: the app's ad services, both platforms in one local
// stand-in that draws its own test ads over the screen.
//
// The app makes one, installs it (install()) as the ad network and the
// video ad service, and attaches it to the engine (attach()). Attached, it
// adds one render pass at render_pass::kAdOverlay, above the UI, that each frame
//   1. delivers the reports that are due (so every callback arrives on the
//      main thread from the frame loop, never inside the call that asked);
//   2. runs the full-screen ad: its countdown and the taps on it (read from
//      the input facade, whose pointer the ad captures while shown);
//   3. draws the banners and the full-screen ad (TestAdPainter) when a
//      graphics context is current.
//   4. asks the engine for the next frame at once while a full-screen ad is
//      shown or after reports ran, and for the frame at which the next
//      waiting report falls due.
// Its behaviour comes from TestAdSettings. Destroying it detaches and
// uninstalls it and releases the pointer; it must go before its engine.
#pragma once

#include <memory>

#include "platform/ads/local/test_ad_network.h"
#include "platform/ads/local/test_ad_painter.h"
#include "platform/ads/local/test_ad_settings.h"
#include "platform/ads/local/test_video_ads.h"

namespace pel {
class Engine;
}

namespace pel::ads {

class TestAdCore;
class AdStage;

class TestAdService {
 public:
  explicit TestAdService(TestAdSettings settings = {});
  ~TestAdService();
  TestAdService(const TestAdService&) = delete;
  TestAdService& operator=(const TestAdService&) = delete;

  // New settings apply to the requests made from now on.
  void setSettings(TestAdSettings settings);
  const TestAdSettings& settings() const;

  AdNetwork& network() { return network_; }
  VideoAds& video() { return video_; }
  // Installs both as the app's ad services (installed.h).
  void install();
  // Adds the frame pass to `engine` (once; a second engine replaces the first).
  void attach(Engine& engine);
  void detach();

  // What is on the screen.
  const AdStage& stage() const;
  // The frame pass's work.
  void runFrame();

 private:
  std::shared_ptr<TestAdCore> core_;
  TestAdNetwork network_;
  TestVideoAds video_;
  TestAdPainter painter_;
  Engine* engine_ = nullptr;
  int passId_ = 0;
};

}  // namespace pel::ads
