/*
 * Turns the settings' chances and the engine clock into the outcomes and due times that the ad
 * network and the video ads use.
 */
#include "platform/ads/local/test_ad_core.h"

#include <utility>

#include "platform/runtime/engine.h"

namespace pel::ads {

double TestAdCore::now() const { return Engine::exists() ? Engine::current().time() : 0.0; }

void TestAdCore::post(float delay, std::function<void()> report) {
  mailbox.post(now() + static_cast<double>(delay), std::move(report));
}

bool TestAdCore::draw(float chance) {
  // The ends are decided without a random number, so 0 never succeeds and 1 always does; at 0.25 a
  // drawn 0.2 succeeds and 0.3 does not.
  if (chance <= 0.0f) return false;
  if (chance >= 1.0f) return true;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < chance;
}

bool TestAdCore::drawFill() { return draw(settings.fillRate); }
bool TestAdCore::drawShowFailure() { return draw(settings.showFailureRate); }

std::optional<AdErrorEventArgs> TestAdCore::networkLoadOutcome(const std::string& adUnitId) {
  if (!networkStarted) return AdErrorEventArgs{AdErrorCode::NotInitialized, "The ad network has not been started"};
  if (adUnitId.empty()) return AdErrorEventArgs{AdErrorCode::InvalidRequest, "The ad unit id is empty"};
  if (settings.loadFails) return AdErrorEventArgs{AdErrorCode::Internal, "Load error set in the test-ad settings"};
  // The draw comes last, so chance decides only when no fixed cause has failed the load.
  if (!drawFill()) return AdErrorEventArgs{AdErrorCode::NoFill, "No ad to show for ad unit " + adUnitId};
  return std::nullopt;
}

}  // namespace pel::ads
