// Deployment values: what changes from one installation of the app to the
// next (store links, advertising ids, the registration server).
//
// The app shell fills them once at start-up from content/config.json and the
// data folder's config.json (see app/config.h) before the first screen opens;
// every other subsystem only reads them through deployment(). The defaults
// below are the values the shipped content/config.json holds, so a screen
// built in a test without the shell sees the same values as the app.
// Header-only on purpose: reading it needs no link dependency on the shell.
#pragma once

#include <string>
#include <utility>

namespace pel {

// Store pages, as web links or links in the store app's own scheme.
struct StoreLinks {
  std::string thisAppAndroid = "https://apps.example.com/android/pelloria";  // shared with screenshots
  std::string thisAppIos = "https://apps.example.com/ios/pelloria";
  std::string galleryReview = "store://details?id=com.example.pelloria";  // the gallery's review button
  std::string reviewPrompt = "store://details?id=com.example.pelloria&review=1";  // the review prompt panel
  std::string siblingAndroid = "https://apps.example.com/android/sibling-one";
  std::string siblingIos = "https://apps.example.com/ios/sibling-one";
  std::string sibling2Android = "https://apps.example.com/android/sibling-two";
  std::string sibling2Ios = "https://apps.example.com/ios/sibling-two";
  // The sibling apps' names as the "More apps" panel shows them; a sibling
  // without a name is left out, and the panel too when neither has one.
  std::string siblingName;
  std::string sibling2Name;
};

// Ids of the mobile ad network and the video ad service.
struct AdIds {
  std::string networkAppId = "test-app-id";
  std::string galleryBannerUnitId = "test-banner-gallery";
  std::string scratchBannerUnitId = "test-banner-scratch";
  std::string interstitialUnitId = "test-interstitial";
  std::string rewardedUnitId = "test-rewarded";
  std::string videoGameId = "test-game-id";
};

struct Deployment {
  StoreLinks storeLinks;
  AdIds ads;
  std::string registrationServer = "http://127.0.0.1:8765/brivo/";  // base address, ends with "brivo/"; "" for none
  std::string registrationCheckKey = "pL7rQ2vN8xK4mT6wZ3bY";  // 20 characters, last in the check-key digest
  // The revealed share (0..1) at which the scratch screen reveals the rest of
  // the picture by itself; 0 leaves it to the player.
  float autoRevealAt = 0.0f;
};

namespace detail {
inline Deployment& deploymentStorage() {
  static Deployment values;
  return values;
}
}  // namespace detail

// The deployment values in force.
inline const Deployment& deployment() { return detail::deploymentStorage(); }
// Replaces them (the app shell at start-up; tests that need other values).
inline void setDeployment(Deployment values) { detail::deploymentStorage() = std::move(values); }

}  // namespace pel
