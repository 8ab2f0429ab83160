// The video ad service: placements loaded and shown by id, reported to
// listeners.
//
// Contract of every implementation (the local test-ad service, the doubles):
//   - Every report arrives later, on the main thread, from the frame loop,
//     never from inside the call that asked for it.
//   - initialize reports completion or failure to its listener. Loads and
//     shows before a completed initialisation fail with NotInitialized.
//   - load reports the placement loaded or failed; a loaded placement stays
//     loaded until a show of it starts.
//   - show reports failure, or start, then clicks, then completion with the
//     state Completed (watched to the end) or Skipped (closed early).
//   - A listener that is destroyed before its report is not called (each
//     listener interface carries a Lifetime).
#pragma once

#include <string>

#include "platform/ads/lifetime.h"

namespace pel::ads {

enum class VideoInitError { Internal, InvalidArgument };
enum class VideoLoadError { NotInitialized, InvalidArgument, NoFill, Internal };
enum class VideoShowError { NotInitialized, NotReady, AlreadyShowing, Internal };
enum class ShowCompletion { Completed, Skipped };

// Names of the errors, as the listeners log them ("NoFill", ...).
const char* errorName(VideoInitError error);
const char* errorName(VideoLoadError error);
const char* errorName(VideoShowError error);

class VideoInitListener {
 public:
  virtual ~VideoInitListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(VideoInitError error, const std::string& message) = 0;
  const Lifetime& listenerLifetime() const { return lifetime_; }

 private:
  Lifetime lifetime_;
};

class VideoLoadListener {
 public:
  virtual ~VideoLoadListener() = default;
  virtual void onAdLoaded(const std::string& placementId) = 0;
  virtual void onAdFailedToLoad(const std::string& placementId, VideoLoadError error,
                                const std::string& message) = 0;
  const Lifetime& listenerLifetime() const { return lifetime_; }

 private:
  Lifetime lifetime_;
};

class VideoShowListener {
 public:
  virtual ~VideoShowListener() = default;
  virtual void onShowFailed(const std::string& placementId, VideoShowError error,
                            const std::string& message) = 0;
  virtual void onShowStarted(const std::string& placementId) = 0;
  virtual void onShowClicked(const std::string& placementId) = 0;
  virtual void onShowCompleted(const std::string& placementId, ShowCompletion state) = 0;
  const Lifetime& listenerLifetime() const { return lifetime_; }

 private:
  Lifetime lifetime_;
};

class VideoAds {
 public:
  virtual ~VideoAds() = default;
  // Starts the service for the game id; `listener` may be null.
  virtual void initialize(const std::string& gameId, bool testMode, VideoInitListener* listener) = 0;
  virtual void load(const std::string& placementId, VideoLoadListener* listener) = 0;
  virtual void show(const std::string& placementId, VideoShowListener* listener) = 0;
};

}  // namespace pel::ads
