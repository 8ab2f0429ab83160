// What the test-ad service tests share: an engine with the service attached
// and the input facade polled, frame stepping, taps, and a listener that
// writes every report it hears as a line.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ads/installed.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/ads/local/ad_stage.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"

namespace pel::ads::test {

// Hears every video report: "init complete", "init failed Internal",
// "loaded P", "load failed P NoFill", "show failed P NotReady", "started P",
// "clicked P", "completed P Completed|Skipped". Messages go to `messages`.
class Recorder : public VideoInitListener, public VideoLoadListener, public VideoShowListener {
 public:
  std::vector<std::string> heard;
  std::vector<std::string> messages;

  void onInitializationComplete() override { heard.push_back("init complete"); }
  void onInitializationFailed(VideoInitError e, const std::string& m) override {
    heard.push_back(std::string("init failed ") + errorName(e));
    messages.push_back(m);
  }
  void onAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
  void onAdFailedToLoad(const std::string& p, VideoLoadError e, const std::string& m) override {
    heard.push_back("load failed " + p + " " + errorName(e));
    messages.push_back(m);
  }
  void onShowFailed(const std::string& p, VideoShowError e, const std::string& m) override {
    heard.push_back("show failed " + p + " " + errorName(e));
    messages.push_back(m);
  }
  void onShowStarted(const std::string& p) override { heard.push_back("started " + p); }
  void onShowClicked(const std::string& p) override { heard.push_back("clicked " + p); }
  void onShowCompleted(const std::string& p, ShowCompletion s) override {
    heard.push_back("completed " + p + (s == ShowCompletion::Completed ? " Completed" : " Skipped"));
  }
  std::string last() const { return heard.empty() ? "" : heard.back(); }
};

class AdServiceFixture {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 800;

  explicit AdServiceFixture(TestAdSettings settings = {}) : service(std::move(settings)) {
    input().reset();
    attachInput(engine);
    screen::setSize(kWidth, kHeight);
    service.attach(engine);
    service.install();
  }

  // Runs frames of 0.1 s until `seconds` have passed (at least one frame).
  void run(double seconds) {
    int frames = static_cast<int>(seconds / 0.1 + 0.5);
    if (frames < 1) frames = 1;
    for (int i = 0; i < frames; ++i) engine.runFrame(0.1);
  }
  static InputFrame touchAt(TouchPhase phase, glm::vec2 at) {
    InputFrame frame;
    frame.touches.push_back({0, phase, at});
    return frame;
  }
  // A finger pressed and lifted at `at`, one frame each.
  void tap(glm::vec2 at) {
    input().queue(touchAt(TouchPhase::Began, at));
    engine.runFrame(0.1);
    input().queue(touchAt(TouchPhase::Ended, at));
    engine.runFrame(0.1);
  }
  // The back key pressed and released, one frame each.
  void pressBack() {
    InputFrame down;
    down.keysHeld.insert(Key::Escape);
    input().queue(down);
    engine.runFrame(0.1);
    input().queue(InputFrame{});
    engine.runFrame(0.1);
  }
  glm::vec2 closeButton() const {
    const PixelRect r = closeButtonRect(kWidth, kHeight);
    return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
  }
  glm::vec2 middle() const { return {kWidth / 2.0f, kHeight / 2.0f}; }
  const FullScreenAd* shown() const { return service.stage().shown(); }

  Engine engine;
  TestAdService service;
};

}  // namespace pel::ads::test
