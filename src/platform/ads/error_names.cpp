/*
 * Turns the error enums of the ad network and the video ads into short names. The overloads are
 * chosen by enum type, and each returns a string literal, so the caller frees nothing.
 */
#include "platform/ads/ad_network.h"
#include "platform/ads/video_ads.h"

namespace pel::ads {

const char* errorName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Internal: return "Internal";
    case AdErrorCode::InvalidRequest: return "InvalidRequest";
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NotReady: return "NotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
  }
  // Reached only by a value outside the enum, such as a cast integer. Leaving out a default case
  // lets compilers warn about an enumerator without a name here.
  return "Unknown";
}

const char* errorName(VideoInitError error) {
  switch (error) {
    case VideoInitError::Internal: return "Internal";
    case VideoInitError::InvalidArgument: return "InvalidArgument";
  }
  return "Unknown";
}

const char* errorName(VideoLoadError error) {
  switch (error) {
    case VideoLoadError::NotInitialized: return "NotInitialized";
    case VideoLoadError::InvalidArgument: return "InvalidArgument";
    case VideoLoadError::NoFill: return "NoFill";
    case VideoLoadError::Internal: return "Internal";
  }
  return "Unknown";
}

const char* errorName(VideoShowError error) {
  switch (error) {
    case VideoShowError::NotInitialized: return "NotInitialized";
    case VideoShowError::NotReady: return "NotReady";
    case VideoShowError::AlreadyShowing: return "AlreadyShowing";
    case VideoShowError::Internal: return "Internal";
  }
  return "Unknown";
}

}  // namespace pel::ads
