// The shipped test-ad service on a real screen: its interstitial is drawn
// over the screen's UI, owns the pointer, and goes away at a tap on its
// close button, after which the screen gets its pointer back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/obj_Ad.h"
#include "ads/obj_adIS.h"
#include "ads/register_types.h"
#include "panels/register_types.h"
#include "platform/ads/installed.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/ads/local/ad_stage.h"
#include "platform/ads/local/test_ad_painter.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/register_types.h"
#include "support/gl_fixture.h"

namespace ads_test {
namespace {

using pel::ads::PixelRect;
using pel::ads::TestAdPainter;

// Matches the Backdrop image's colour in the layout below, so reading it back means that nothing
// covers the screen at that pixel.
constexpr glm::vec4 kScreenColor{0.9f, 0.1f, 0.1f, 1.0f};

::testing::AssertionResult near(glm::u8vec4 actual, glm::vec4 expected) {
  // Compares in 8-bit steps with a tolerance of 2 per channel, alpha included: an expected 1.0
  // becomes 255, and 253 still passes.
  const glm::ivec4 want = glm::ivec4(glm::round(expected * 255.0f));
  const glm::ivec4 got = glm::ivec4(actual);
  for (int i = 0; i < 4; ++i)
    if (std::abs(got[i] - want[i]) > 2)
      return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                           << "), expected (" << want.r << ", " << want.g << ", " << want.b << ", "
                                           << want.a << ")";
  return ::testing::AssertionSuccess();
}

// Runs the ad controllers against the local test-ad service and reads the drawn pixels back. The
// engine is declared before the service, so the service attached to it is destroyed first.
class AdsOnScreen : public pel::test::GlTest {
 protected:
  // The order matters: the types must be registered before the layout names them, and the service
  // installed before the scene opens, since opening starts the initialisation. m_isInit is static
  // and outlives a test, so it is cleared here.
  void SetUp() override {
    GlTest::SetUp();
    pel::registerUiTypes();
    pel::registerPanelTypes();
    pel::registerAdsTypes();
    obj_Ad::m_isInit = false;
    pel::input().reset();
    pel::attachInput(engine);
    service.attach(engine);
    service.install();
    engine.openScene(pel::buildSceneFrom("screen", nlohmann::json::parse(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Backdrop", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": [0.9, 0.1, 0.1, 1]}},
          {"type": "Button"}]}]},
      {"name": "Ads", "components": [{"type": "obj_Ad"}, {"type": "obj_adIS"}]}]})")));
    // The backdrop stretches over the whole canvas, so a tap that reaches the screen's UI at
    // either tested point is counted.
    engine.scene()->find("Canvas/Backdrop")->getComponent<pel::Button>()->addListener([this] { ++screenClicks; });
  }
  void TearDown() override {
    pel::input().reset();
    GlTest::TearDown();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(0.1);
  }
  // Press and release are queued as separate input frames, and two engine frames then run to take
  // them in turn.
  void tap(glm::vec2 at) {
    pel::InputFrame down;
    down.touches.push_back({0, pel::TouchPhase::Began, at});
    pel::input().queue(down);
    pel::InputFrame up;
    up.touches.push_back({0, pel::TouchPhase::Ended, at});
    pel::input().queue(up);
    frames(2);
  }
  static glm::vec2 centre(const PixelRect& r) { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }

  pel::Engine engine;
  pel::ads::TestAdService service;
  int screenClicks = 0;
};

// Pixel (12, 20) is read before, during and after the ad, so a change of colour there can only
// come from the ad being drawn or removed.
TEST_F(AdsOnScreen, AnInterstitialIsDrawnOverTheScreenAndClosedByATapOnItsCloseButton) {
  const int size = pel::test::kGlScreenSize;
  const PixelRect button = pel::ads::closeButtonRect(size, size);
  const glm::vec2 onAd{size * 0.1f, size * 0.15f};  // away from the ad's texts
  frames(10);
  ASSERT_TRUE(obj_Ad::m_isInit);
  EXPECT_TRUE(near(pixel(nullptr, 12, 20), kScreenColor));

  engine.scene()->findFirst<obj_adIS>()->startAd();
  frames(10);
  ASSERT_NE(service.stage().shown(), nullptr);
  EXPECT_TRUE(near(pixel(nullptr, 12, 20), TestAdPainter::kBackdropColor));
  EXPECT_TRUE(near(pixel(nullptr, static_cast<int>(button.x) + 3, static_cast<int>(button.y) + 3),
                   TestAdPainter::kButtonColor));

  // This tap misses the close button: it must neither reach the backdrop's button nor dismiss the
  // ad.
  tap(onAd);
  EXPECT_EQ(screenClicks, 0) << "the screen gets no pointer while the ad is shown";
  ASSERT_NE(service.stage().shown(), nullptr);

  tap(centre(button));
  EXPECT_EQ(service.stage().shown(), nullptr);
  // The closing tap is also kept from the screen, so the count is still 0.
  EXPECT_EQ(screenClicks, 0);
  // One more frame redraws the screen without the ad before the pixel is read.
  frames(1);
  EXPECT_TRUE(near(pixel(nullptr, 12, 20), kScreenColor));

  // The same point was tapped while the ad was up and counted nothing, so the one click here shows
  // that the pointer was handed back.
  tap(onAd);
  EXPECT_EQ(screenClicks, 1) << "the screen has its pointer back";
}

// The banner is made directly through the installed network, without the controllers.
TEST_F(AdsOnScreen, ABannerIsAStripAtTheTop) {
  const int size = pel::test::kGlScreenSize;
  pel::ads::adNetwork().initialize("app");
  auto banner = pel::ads::adNetwork().createBanner("banner", pel::ads::AdSize::banner(), pel::ads::AdPosition::Top);
  banner->loadAd(pel::ads::AdRequestBuilder().build());
  frames(10);
  const PixelRect strip = pel::ads::bannerRect(pel::ads::AdSize::banner(), pel::ads::AdPosition::Top, size, size);
  // Rows count from the bottom: size - 2 lies inside the strip near the top edge, while strip.y -
  // 2 in the next check lies just below it.
  EXPECT_TRUE(near(pixel(nullptr, static_cast<int>(strip.x) + 1, size - 2), TestAdPainter::kBannerColor));
  EXPECT_TRUE(near(pixel(nullptr, 12, static_cast<int>(strip.y) - 2), kScreenColor));
  banner->destroy();
  frames(1);
  EXPECT_TRUE(near(pixel(nullptr, static_cast<int>(strip.x) + 1, size - 2), kScreenColor));
}

}  // namespace
}  // namespace ads_test
