// ScriptedVideoAds: a video ad service double for tests.
//
// Every call is recorded in `calls()` with its listener. Nothing fires on its
// own: a test takes the listener of a recorded call (the latest one by
// default) and calls it, e.g. video.loadListener()->onAdLoaded("placement").
// A listener that has been destroyed reads as null.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/video_ads.h"

namespace pel::ads::testing {

struct VideoCall {
  enum class Kind { Initialize, Load, Show };
  Kind kind = Kind::Initialize;
  std::string id;  // game id or placement id
  bool testMode = false;
  ListenerRef<VideoInitListener> initListener;
  ListenerRef<VideoLoadListener> loadListener;
  ListenerRef<VideoShowListener> showListener;
};

class ScriptedVideoAds final : public VideoAds {
 public:
  void initialize(const std::string& gameId, bool testMode, VideoInitListener* listener) override;
  void load(const std::string& placementId, VideoLoadListener* listener) override;
  void show(const std::string& placementId, VideoShowListener* listener) override;

  const std::vector<VideoCall>& calls() const { return calls_; }
  // The calls of one kind (for one id when `id` is not empty), in order.
  std::vector<VideoCall> callsOf(VideoCall::Kind kind, const std::string& id = {}) const;
  // Listener of the nth call of its kind (negative counts from the latest);
  // null when there is no such call or its listener is gone.
  VideoInitListener* initListener(int nth = -1) const;
  VideoLoadListener* loadListener(int nth = -1) const;
  VideoShowListener* showListener(int nth = -1) const;

 private:
  const VideoCall* nthOf(VideoCall::Kind kind, int nth) const;
  std::vector<VideoCall> calls_;
};

}  // namespace pel::ads::testing
