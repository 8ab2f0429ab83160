// TestAdCore: the state both front-ends of the test-ad service share (the
// settings, the reports waiting in the mailbox, what is on the screen, the
// ad network's start) and the draws that decide fills and show failures.
//
// The service owns it; network ad objects hold it weakly, so an ad that
// outlives the service writes an error line instead of reaching freed state.
// Clock times are the running engine's (0 without one).
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/ads/local/ad_stage.h"
#include "platform/ads/local/mailbox.h"
#include "platform/ads/local/test_ad_settings.h"

namespace pel::ads {

class TestAdCore {
 public:
  explicit TestAdCore(TestAdSettings settings) : settings(std::move(settings)) {}

  TestAdSettings settings;
  Mailbox mailbox;
  AdStage stage;
  bool networkStarted = false;

  double now() const;
  // Files a report due `delay` seconds from now.
  void post(float delay, std::function<void()> report);
  // Files a report due after the load latency.
  void postAfterLatency(std::function<void()> report) { post(settings.latencySeconds, std::move(report)); }
  // Whether a load fills (a draw against the fill rate).
  bool drawFill();
  // Whether a show fails (a draw against the show failure rate).
  bool drawShowFailure();
  // How a load of the ad network for `adUnitId` ends now: an error, or none
  // when it fills.
  std::optional<AdErrorEventArgs> networkLoadOutcome(const std::string& adUnitId);

 private:
  bool draw(float chance);
  std::minstd_rand random_{std::random_device{}()};
};

}  // namespace pel::ads
