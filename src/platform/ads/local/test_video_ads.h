// TestVideoAds: the video ad service of the local test-ad service.
//
// Every report comes from the frame loop:
//   - initialize: after the latency, failure (injected, or an empty game id)
//     or completion; a service already initialised reports completion again.
//   - load: after the latency, NotInitialized, InvalidArgument (empty id), an
//     injected load error, NoFill (fill-rate draw) or loaded; a loaded
//     placement stays loaded until a show of it starts.
//   - show: NotInitialized, AlreadyShowing, NotReady (not loaded) or an
//     injected show failure; otherwise the ad takes the screen (started from
//     the frame loop; a tap on it outside its button is a click) until its
//     close button is tapped, then completion: Completed when it was watched
//     to the end, Skipped when closed earlier. Placements named in the
//     settings' rewardedPlacements are rewarded ads with a countdown; the
//     others are interstitials, watched as soon as they are shown.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/ads/video_ads.h"

namespace pel::ads {

class TestAdCore;

class TestVideoAds final : public VideoAds {
 public:
  explicit TestVideoAds(std::shared_ptr<TestAdCore> core) : core_(std::move(core)) {}

  void initialize(const std::string& gameId, bool testMode, VideoInitListener* listener) override;
  void load(const std::string& placementId, VideoLoadListener* listener) override;
  void show(const std::string& placementId, VideoShowListener* listener) override;

  bool initialized() const { return initialized_; }
  bool isLoaded(const std::string& placementId) const { return loaded_.count(placementId) != 0; }

 private:
  void finishLoad(const std::string& placementId, const ListenerRef<VideoLoadListener>& listener);
  void refuseShow(const std::string& placementId, const ListenerRef<VideoShowListener>& listener,
                  VideoShowError error, std::string message);
  bool isRewarded(const std::string& placementId) const;

  std::shared_ptr<TestAdCore> core_;
  bool initialized_ = false;
  std::set<std::string> loaded_;
};

}  // namespace pel::ads
