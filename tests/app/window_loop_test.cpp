// The window's frame loop on the app's real screens, with a host whose clock
// the test steps: an untouched screen stops presenting, and a touch, a timer,
// an ad and a resize each bring frames back. Presents are counted on the
// stepped clock; nothing waits for real time.
#include "app/window_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "pictures/pending_import.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/installed.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/ads/local/ad_stage.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/input/input.h"
#include "platform/render/picture_fault.h"
#include "platform/render/png_codec.h"
#include "platform/render/scene_drawing.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/storage/files.h"
#include "platform/ui/text.h"
#include "screens/gallery/obj_tilePager.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace pel::app {
namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kEnd = 24.0;  // the window is closed here
constexpr double kPeriod = 1.0 / 60.0;

// A host whose events come from a script of clock times and whose waits step
// the clock instead of sleeping.
class SteppedHost final : public WindowHost {
 public:
  void at(double time, SDL_Event event) {
    auto it = std::ranges::upper_bound(script_, time, {}, &Scripted::time);
    script_.insert(it, {time, event});
  }
  // One finger down at screen pixel p (origin bottom-left), moved by
  // `move` and lifted `hold` seconds later.
  void stroke(double time, glm::vec2 p, glm::vec2 move, double hold) {
    finger(time, SDL_FINGERDOWN, p);
    finger(time + hold / 2, SDL_FINGERMOTION, p + move);
    finger(time + hold, SDL_FINGERUP, p + move);
  }
  // A finger event at screen pixel p (origin bottom-left) of the window's
  // size at that time.
  void finger(double time, Uint32 type, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = p.x;
    e.tfinger.y = p.y;
    at(time, e);
  }
  void keyTap(double time, SDL_Keycode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = code;
      at(type == SDL_KEYDOWN ? time : time + 0.05, e);
    }
  }
  // A file dropped on the window (SDL hands over a copy of its path).
  void drop(double time, const std::string& path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(path.c_str());
    at(time, e);
  }
  void resize(double time, int width, int height) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = width;
    e.window.data2 = height;
    at(time, e);
  }

  double now() override { return clock_; }
  bool waitEvent(SDL_Event& event, double seconds) override {
    const double until = seconds < 0.0 ? std::numeric_limits<double>::infinity() : clock_ + seconds;
    const double next = script_.empty() ? kEnd : std::min(kEnd, script_.front().time);
    if (next > until) {
      clock_ = until;
      return false;
    }
    clock_ = std::max(clock_, next);
    return pollEvent(event);
  }
  bool pollEvent(SDL_Event& event) override {
    if (!script_.empty() && script_.front().time <= clock_) {
      event = script_.front().event;
      script_.pop_front();
      if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
        event.tfinger.x /= static_cast<float>(viewport_.windowWidth);
        event.tfinger.y = 1.0f - event.tfinger.y / static_cast<float>(viewport_.windowHeight);
      }
      if (event.type == SDL_WINDOWEVENT) pending_ = {event.window.data1, event.window.data2, event.window.data1,
                                                     event.window.data2};
      return true;
    }
    // The end of the script closes the window, and so does a loop that never
    // stops presenting (so a fault ends the test instead of hanging it).
    if (!quitSent_ && (clock_ >= kEnd || presents.size() > 3000)) {
      quitSent_ = true;
      event = SDL_Event{};
      event.type = SDL_QUIT;
      return true;
    }
    return false;
  }
  void present() override { presents.push_back(clock_); }
  const Viewport& viewport() const override { return viewport_; }
  void refreshSize() override {
    viewport_ = pending_;
    ASSERT_TRUE(test::glContext().resize(viewport_.drawableWidth, viewport_.drawableHeight));
  }
  bool hasTouchDevice() const override { return true; }

  int presentsBetween(double from, double to) const {
    return static_cast<int>(std::ranges::count_if(presents, [&](double t) { return t >= from && t < to; }));
  }
  // The first present at or after `time` (+infinity when none).
  double firstPresentFrom(double time) const {
    auto it = std::ranges::find_if(presents, [&](double t) { return t >= time; });
    return it == presents.end() ? std::numeric_limits<double>::infinity() : *it;
  }

  std::vector<double> presents;

 private:
  struct Scripted {
    double time;
    SDL_Event event;
  };
  std::deque<Scripted> script_;
  double clock_ = 0.0;
  bool quitSent_ = false;
  Viewport viewport_{kWidth, kHeight, kWidth, kHeight};
  Viewport pending_ = viewport_;
};

// Starts what a screen would start on a key: T a two-second frame task, D a
// delayed call two seconds later, A an interstitial shown once loaded.
class LoopProbe : public Component {
 public:
  static void describe(TypeBuilder<LoopProbe>& t) { t.op("ring", &LoopProbe::ring); }
  void onFrame() override {
    if (input().keyDown(Key::T)) startTask(ringLater());
    if (input().keyDown(Key::D)) invokeLater("ring", 2.0f);
    if (input().keyDown(Key::A)) {
      ad = ads::adNetwork().createInterstitial("probe");
      ad->loaded.subscribe([](ads::InterstitialAd& a, const ads::AdEventArgs&) { a.show(); });
      ad->loadAd(ads::AdRequest{});
    }
  }
  void ring() { ++rings; }
  Task ringLater() {
    co_await Seconds{2.0f};
    ring();
  }
  int rings = 0;
  std::shared_ptr<ads::InterstitialAd> ad;
};

class WindowLoop : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_TRUE(test::glContext().resize(kWidth, kHeight));
    registerAllTypes();
    Registry::add<LoopProbe>("test_LoopProbe");
    input().reset();
    engine_ = std::make_unique<Engine>();
    attachInput(*engine_);
    installSceneDrawing(*engine_);
    ads_.install();
    ads_.attach(*engine_);
  }
  void TearDown() override {
    own::takeImport();
    ads_.detach();
    engine_.reset();
    ads::installAdNetwork(nullptr);
    ads::installVideoAds(nullptr);
    Resources::clear();
    input().reset();
    ASSERT_TRUE(test::glContext().resize(test::kGlScreenSize, test::kGlScreenSize));
    GlTest::TearDown();
  }
  // Opens a screen with the probe on it and runs the loop to the script's end.
  void run(const std::string& screen) {
    ASSERT_TRUE(engine_->openSceneNow(screen));
    probe_ = engine_->scene()->addRoot(std::make_unique<Object>("Probe"))->addComponent<LoopProbe>();
    engine_->adopt(*probe_);
    EXPECT_TRUE(runWindow(*engine_, host_, RunPlan{}));
    ASSERT_FALSE(host_.presents.empty());
  }

  test::TempDataFolder data_;
  ads::TestAdService ads_;
  std::unique_ptr<Engine> engine_;
  LoopProbe* probe_ = nullptr;
  SteppedHost host_;
};

class UntouchedScreen : public WindowLoop, public testing::WithParamInterface<const char*> {};

TEST_P(UntouchedScreen, StopsPresentingWithinASecond) {
  run(GetParam());
  // The screen settles (start-up timers, the ad services' start and first
  // loads, half a second each) and then nothing is drawn for the rest of the
  // run.
  EXPECT_LT(host_.presents.back(), 2.0);
  EXPECT_EQ(host_.presentsBetween(2.0, kEnd + 1.0), 0);
}

INSTANTIATE_TEST_SUITE_P(AppScreens, UntouchedScreen, testing::Values("S_Main", "S_fingerEdit"));

TEST_F(WindowLoop, ATouchATimerAnAdAndAResizeBringFramesBack) {
  host_.stroke(5.0, {kWidth / 2.0f, kHeight / 2.0f}, {60.0f, 0.0f}, 0.05);  // a stroke across the card
  host_.keyTap(8.0, SDLK_t);   // rings two seconds later
  host_.keyTap(12.0, SDLK_d);  // rings two seconds later
  host_.resize(16.0, 768, 1024);
  host_.keyTap(18.0, SDLK_a);  // shown once loaded, half a second later
  const ads::PixelRect close = ads::closeButtonRect(768, 1024);
  host_.stroke(21.0, {close.x + close.width / 2, close.y + close.height / 2}, {}, 0.0);
  run("S_fingerEdit");

  // After a quiet second, an event is drawn at once (no wait for the frame
  // grid) and a timer in the frame in which it falls due.
  for (double change : {5.0, 8.0, 10.0, 12.0, 14.0, 16.0, 18.0}) {
    SCOPED_TRACE(change);
    EXPECT_EQ(host_.presentsBetween(change - 1.0, change), 0);
    EXPECT_NEAR(host_.firstPresentFrom(change), change, 1e-6);
  }
  EXPECT_EQ(probe_->rings, 2);
  EXPECT_EQ(screen::width(), 768);
  // A resize is drawn over a few frames, as the surface may take the new
  // size only at a later swap.
  EXPECT_GE(host_.presentsBetween(16.0, 16.5), 3);
  // The ad is on the screen from its load until its close button is tapped:
  // every frame is drawn meanwhile, and none once it is gone.
  EXPECT_GE(host_.presentsBetween(18.6, 20.6), static_cast<int>(2.0 / kPeriod) - 2);
  EXPECT_FALSE(ads_.stage().shown());
  EXPECT_EQ(host_.presentsBetween(21.5, kEnd + 1.0), 0);
}

TEST_F(WindowLoop, EverySwipeOfAFingerTurnsAGalleryPage) {
  // The swipe lets a new press turn a page only after a frame with no finger
  // down: the loop must run that frame after each lift, although nothing
  // else happens then.
  double at = 5.0;
  for (float direction : {-1.0f, 1.0f, -1.0f, 1.0f}) {
    host_.stroke(at, {kWidth * (0.5f - 0.3f * direction), kHeight / 2.0f}, {kWidth * 0.5f * direction, 0.0f}, 0.1);
    at += 3.0;
  }
  std::vector<int> pages;  // the page shown, each time it changed
  input().setFrameObserver([&](const InputFrame&) {
    Object* bar = engine_->scene() ? engine_->scene()->find("/Canvas/PagerBar") : nullptr;
    auto* pager = bar ? bar->getComponent<obj_tilePager>() : nullptr;
    if (pager && (pages.empty() || pages.back() != pager->currentPage())) pages.push_back(pager->currentPage());
  });
  run("S_Main");
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 0, 1, 0})) << "each swipe turns a page, on and back";
  EXPECT_EQ(host_.presentsBetween(at, kEnd + 1.0), 0) << "and the loop sleeps again";
}

// A picture dropped on the window is made into a card in the card maker, but
// only once the gallery is shown: a drop on the scratch screen waits there,
// so what is scratched is not lost to it.
TEST_F(WindowLoop, ADroppedPictureOpensTheCardMakerFromTheGallery) {
  const std::vector<std::uint8_t> grey(60 * 90 * 4, 140);
  const std::string picture = data_.file("dropped.png");
  ASSERT_TRUE(files::writeBytes(picture, png::encodeRgba8(grey, 60, 90)));
  host_.drop(2.0, picture);
  host_.keyTap(4.0, SDLK_t);
  run("S_fingerEdit");
  EXPECT_EQ(engine_->scene()->name(), "S_fingerEdit");
  EXPECT_TRUE(own::importWaiting());
  // Presents came right after the drop.
  EXPECT_NEAR(host_.firstPresentFrom(2.0), 2.0, 1e-6);

  ASSERT_TRUE(engine_->openSceneNow("S_Main"));
  engine_->runFrame(kPeriod);
  engine_->runFrame(kPeriod);
  EXPECT_EQ(engine_->scene()->name(), "S_ownPicture");
  EXPECT_FALSE(own::importWaiting());
  EXPECT_FALSE(engine_->scene()->find("Canvas/MessagePanel")->activeInHierarchy());
}

TEST_F(WindowLoop, ADroppedFileThatIsNoPictureSaysSoInTheCardMaker) {
  const std::string text = data_.file("notes.txt");
  ASSERT_TRUE(files::writeText(text, "not a picture"));
  host_.drop(2.0, text);
  run("S_Main");
  EXPECT_EQ(engine_->scene()->name(), "S_ownPicture");
  pel::Object* message = engine_->scene()->find("Canvas/MessagePanel/Window/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->activeInHierarchy());
  EXPECT_EQ(message->getComponent<Text>()->text, picture::faultText(picture::Fault::NotAPicture));
}

}  // namespace
}  // namespace pel::app
