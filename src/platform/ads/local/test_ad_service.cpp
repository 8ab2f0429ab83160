#include "platform/ads/local/test_ad_service.h"

#include <utility>

#include "platform/ads/installed.h"
#include "platform/ads/local/test_ad_core.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"

namespace pel::ads {

TestAdService::TestAdService(TestAdSettings settings)
    : core_(std::make_shared<TestAdCore>(std::move(settings))), network_(core_), video_(core_) {}

TestAdService::~TestAdService() {
  detach();
  if (isInstalled(&network_)) installAdNetwork(nullptr);
  if (isInstalled(&video_)) installVideoAds(nullptr);
  core_->stage.clear();
}

void TestAdService::setSettings(TestAdSettings settings) { core_->settings = std::move(settings); }
const TestAdSettings& TestAdService::settings() const { return core_->settings; }

void TestAdService::install() {
  installAdNetwork(&network_);
  installVideoAds(&video_);
}

void TestAdService::attach(Engine& engine) {
  detach();
  engine_ = &engine;
  passId_ = engine.addRenderPass(render_pass::kAdOverlay, [this] { runFrame(); });
}

void TestAdService::detach() {
  if (engine_) engine_->removeRenderPass(passId_);
  engine_ = nullptr;
  passId_ = 0;
}

const AdStage& TestAdService::stage() const { return core_->stage; }

void TestAdService::runFrame() {
  const double now = core_->now();
  const bool reported = core_->mailbox.deliver(now) > 0;
  core_->stage.update(now, input().frame(), screen::width(), screen::height());
  painter_.draw(core_->stage, now, screen::width(), screen::height());
  // A full-screen ad counts down and answers taps: it wants every frame. A
  // report may have changed what a screen shows: one more frame. Waiting
  // reports want the frame at which they fall due.
  if (!engine_) return;
  if (reported || core_->stage.shown()) engine_->requestFrame();
  if (const auto due = core_->mailbox.nextDue()) engine_->requestFrameAt(*due);
}

}  // namespace pel::ads
