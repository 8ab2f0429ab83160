// The installed ad services: the app installs the local test-ad service,
// tests install doubles.
//
// adNetwork() and videoAds() return the installed implementation. With none
// installed they return a fallback that writes an error line for every call
// and reports nothing (its ads never load), so code that runs without ads
// keeps working. install...() returns the implementation it replaces; the
// caller keeps ownership and uninstalls (installs null) before destroying it.
#pragma once

#include "platform/ads/ad_network.h"
#include "platform/ads/video_ads.h"

namespace pel::ads {

AdNetwork& adNetwork();
VideoAds& videoAds();
AdNetwork* installAdNetwork(AdNetwork* network);
VideoAds* installVideoAds(VideoAds* service);
// Whether `network` / `service` is the one installed.
bool isInstalled(const AdNetwork* network);
bool isInstalled(const VideoAds* service);

}  // namespace pel::ads
