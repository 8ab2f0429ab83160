// ScopedAds: installs an ad network and a video ad service for the life of
// a test and puts back what was installed before.
#pragma once

#include "platform/ads/installed.h"

namespace pel::ads::testing {

class ScopedAds {
 public:
  ScopedAds(AdNetwork* network, VideoAds* video)
      : previousNetwork_(installAdNetwork(network)), previousVideo_(installVideoAds(video)) {}
  ~ScopedAds() {
    installAdNetwork(previousNetwork_);
    installVideoAds(previousVideo_);
  }
  ScopedAds(const ScopedAds&) = delete;
  ScopedAds& operator=(const ScopedAds&) = delete;

 private:
  AdNetwork* previousNetwork_;
  VideoAds* previousVideo_;
};

}  // namespace pel::ads::testing
