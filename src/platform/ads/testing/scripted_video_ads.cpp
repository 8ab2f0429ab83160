/*
 * Stores each call as a VideoCall in one list and answers a test's questions by scanning that
 * list. An entry fills only the listener reference of its own kind and leaves the other two at
 * their defaults. The listener getters go through nthOf(), which counts only calls of the wanted
 * kind.
 */
#include "platform/ads/testing/scripted_video_ads.h"

namespace pel::ads::testing {

void ScriptedVideoAds::initialize(const std::string& gameId, bool testMode, VideoInitListener* listener) {
  VideoCall call;
  call.kind = VideoCall::Kind::Initialize;
  call.id = gameId;
  call.testMode = testMode;
  call.initListener = ListenerRef<VideoInitListener>(listener);
  calls_.push_back(call);
}

void ScriptedVideoAds::load(const std::string& placementId, VideoLoadListener* listener) {
  VideoCall call;
  call.kind = VideoCall::Kind::Load;
  call.id = placementId;
  call.loadListener = ListenerRef<VideoLoadListener>(listener);
  calls_.push_back(call);
}

void ScriptedVideoAds::show(const std::string& placementId, VideoShowListener* listener) {
  VideoCall call;
  call.kind = VideoCall::Kind::Show;
  call.id = placementId;
  call.showListener = ListenerRef<VideoShowListener>(listener);
  calls_.push_back(call);
}

// Returns copies, so the result stays usable while further calls are recorded.
std::vector<VideoCall> ScriptedVideoAds::callsOf(VideoCall::Kind kind, const std::string& id) const {
  std::vector<VideoCall> found;
  for (const VideoCall& c : calls_)
    if (c.kind == kind && (id.empty() || c.id == id)) found.push_back(c);
  return found;
}

// The pointer leads into calls_ and may dangle once another call is recorded, so the getters use
// it at once and don't keep it.
const VideoCall* ScriptedVideoAds::nthOf(VideoCall::Kind kind, int nth) const {
  std::vector<const VideoCall*> found;
  for (const VideoCall& c : calls_)
    if (c.kind == kind) found.push_back(&c);
  const int n = static_cast<int>(found.size());
  // With three calls of the kind, -1 becomes 2 and -3 becomes 0; -4 becomes -1 and gives null, as
  // does 3.
  const int index = nth < 0 ? n + nth : nth;
  return index >= 0 && index < n ? found[static_cast<size_t>(index)] : nullptr;
}

VideoInitListener* ScriptedVideoAds::initListener(int nth) const {
  const VideoCall* c = nthOf(VideoCall::Kind::Initialize, nth);
  return c ? c->initListener.get() : nullptr;
}

VideoLoadListener* ScriptedVideoAds::loadListener(int nth) const {
  const VideoCall* c = nthOf(VideoCall::Kind::Load, nth);
  return c ? c->loadListener.get() : nullptr;
}

VideoShowListener* ScriptedVideoAds::showListener(int nth) const {
  const VideoCall* c = nthOf(VideoCall::Kind::Show, nth);
  return c ? c->showListener.get() : nullptr;
}

}  // namespace pel::ads::testing
