/*
 * Checks how queued SDL mouse, key, touch and focus events become the per-frame input that the app
 * reads. The fixture's tests push events into the mapper and step whole frames, each applying what
 * is pending to the live state and then polling it. The rule behind most cases is that a press and
 * its release never share a frame: the later event waits, and everything queued behind it waits
 * too. Position checks use a window at scale 2, so a mix-up of points and pixels shows in the
 * numbers.
 */
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pel::app {
namespace {

// A 270 x 480 point window with a 540 x 960 pixel drawable (high-DPI, scale 2).
const Viewport kHighDpi{270, 480, 540, 960};

// Takes x and y in window points with y down from the top, as SDL reports the mouse, not in
// drawable pixels.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Here x and y are shares of the window from 0 to 1, unlike the mouse helpers' points. The device
// matters because SDL finger ids belong to a touch device.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The frame the facade would see: applies pending events, then polls.
class SdlInputTest : public testing::Test {
 protected:
  void SetUp() override {
    in.reset();
    in.setLiveMode(true);
  }
  // Applying comes first so that the poll sees this frame's events. One call may leave events
  // queued, so a test calls it again to reach a held-back release.
  void frame() {
    mapper.applyPending(in.live(), kHighDpi);
    in.poll();
  }
  Input in;
  SdlInput mapper;
};

TEST(ScreenMapping, MouseLandsOnThePointsPixelsWithOriginBottomLeft) {
  // The half point aims at the middle of the point's pixels: x is (0 + 0.5) * 2 = 1, and y is 960
  // - (0 + 0.5) * 2 = 959.
  EXPECT_EQ(mouseToScreen(0, 0, kHighDpi), glm::vec2(1.0f, 959.0f));
  EXPECT_EQ(mouseToScreen(269, 479, kHighDpi), glm::vec2(539.0f, 1.0f));
  const Viewport plain{540, 960, 540, 960};
  EXPECT_EQ(mouseToScreen(100, 200, plain), glm::vec2(100.5f, 759.5f));
}

TEST(ScreenMapping, TouchIsAShareOfTheDrawable) {
  EXPECT_EQ(touchToScreen(0.0f, 0.0f, kHighDpi), glm::vec2(0.0f, 960.0f));
  // Touch gets no half-pixel shift: 0.5 * 540 = 270, and (1 - 0.25) * 960 = 720 after the flip to
  // y up.
  EXPECT_EQ(touchToScreen(0.5f, 0.25f, kHighDpi), glm::vec2(270.0f, 720.0f));
}

TEST(KeyMapping, BackKeyLettersDigitsArrowsAndZoomKeys) {
  const std::pair<SDL_Keycode, Key> table[] = {
      {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_a, Key::A},   {SDLK_z, Key::Z},
      {SDLK_0, Key::Num0},        {SDLK_9, Key::Num9},         {SDLK_UP, Key::Up}, {SDLK_LEFT, Key::Left},
      {SDLK_KP_PLUS, Key::Plus},  {SDLK_EQUALS, Key::Plus},    {SDLK_MINUS, Key::Minus},
      {SDLK_RETURN, Key::Return}, {SDLK_F1, Key::Unknown},     {SDLK_LSHIFT, Key::Unknown},
  };
  for (auto [code, expected] : table) EXPECT_EQ(keyFromSdl(code), expected) << SDL_GetKeyName(code);
}

// If both edges were applied before one poll, the button would end as it began and the click would
// be lost.
TEST_F(SdlInputTest, ClickWithinOneFrameIsHeldForAFrameThenReleased) {
  mapper.push(mouseMotion(10, 20));
  mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  mapper.push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
  frame();
  EXPECT_TRUE(in.mouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), glm::vec2(21.0f, 919.0f));
  frame();
  EXPECT_TRUE(in.mouseButtonUp(0));
  EXPECT_FALSE(mapper.hasPending());
}

TEST_F(SdlInputTest, EventsAfterADeferredReleaseKeepTheirOrder) {
  mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
  mapper.push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0));
  mapper.push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  frame();
  // Button index 1 is the right button; index 0 is the left.
  EXPECT_TRUE(in.mouseButton(1));
  EXPECT_FALSE(in.key(Key::Escape));  // it came after the release
  frame();
  EXPECT_FALSE(in.mouseButton(1));
  EXPECT_TRUE(in.keyDown(Key::Escape));
}

TEST_F(SdlInputTest, TwoClicksWithinOneFrameAreTwoClicks) {
  // The second click's press must not fall into the frame of the first
  // one's release, or the button would look held through both.
  for (int x : {10, 200}) {
    mapper.push(mouseMotion(x, 20));
    mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, 20));
    mapper.push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, 20));
  }
  mapper.push(key(SDL_KEYDOWN, SDLK_a));
  mapper.push(key(SDL_KEYUP, SDLK_a));
  mapper.push(key(SDL_KEYDOWN, SDLK_a));
  std::vector<std::string> seen;
  // The nine queued events need five frames. The second release and A's first press can share the
  // fourth, since each is the only change of its button or key there. The sixth frame shows that
  // nothing is left over.
  for (int i = 0; i < 6; ++i) {
    frame();
    std::string f;
    if (in.mouseButtonDown(0)) f += "down@" + std::to_string(static_cast<int>(in.mousePosition().x)) + " ";
    if (in.mouseButtonUp(0)) f += "up ";
    if (in.keyDown(Key::A)) f += "A down";
    if (in.keyUp(Key::A)) f += "A up";
    seen.push_back(f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down@21 ", "up ", "down@401 ", "up A down", "A up", "A down"}));
}

TEST_F(SdlInputTest, KeyTapAndRepeats) {
  mapper.push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  mapper.push(key(SDL_KEYDOWN, SDLK_ESCAPE, true));
  mapper.push(key(SDL_KEYUP, SDLK_ESCAPE));
  mapper.push(key(SDL_KEYDOWN, SDLK_F1));  // not a key the app knows: dropped
  frame();
  EXPECT_TRUE(in.keyDown(Key::Escape));
  frame();
  EXPECT_TRUE(in.keyUp(Key::Escape));
  // F1 was pushed last and never released, so the empty set also shows that an unknown key leaves
  // nothing held.
  EXPECT_TRUE(in.frame().keysHeld.empty());
}

// No key-up or button-up is pushed: the focus event alone must release both, or they would stay
// held when their real releases go to another window.
TEST_F(SdlInputTest, FocusLossReleasesHeldKeysAndButtons) {
  mapper.push(key(SDL_KEYDOWN, SDLK_LEFT));
  mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
  frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  mapper.push(focus);
  frame();
  EXPECT_TRUE(in.keyUp(Key::Left));
  EXPECT_TRUE(in.mouseButtonUp(0));
}

TEST_F(SdlInputTest, TouchPhasesAcrossFrames) {
  // Wider than 32 bits, so an id cut short on the way would lose its upper half; the app sees the
  // small id 0 instead.
  const SDL_FingerID big = 0x7fff'0000'1234'5678;
  mapper.push(finger(SDL_FINGERDOWN, big, 0.5f, 0.5f));
  mapper.push(finger(SDL_FINGERMOTION, big, 0.25f, 0.5f));  // not seen yet: still "began"
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  // The touch begins at its latest place, not where it landed: 0.25 * 540 = 135.
  EXPECT_EQ(in.touch(0).position, glm::vec2(135.0f, 480.0f));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  mapper.push(finger(SDL_FINGERMOTION, big, 0.75f, 0.0f));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).position, glm::vec2(405.0f, 960.0f));
  mapper.push(finger(SDL_FINGERUP, big, 0.75f, 0.0f));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for exactly one frame and is gone in the next.
  frame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, TapWithinOneFrameBeginsThenEnds) {
  mapper.push(finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
  mapper.push(finger(SDL_FINGERUP, 99, 0.1f, 0.1f));
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingerIdsAreSmallAndReusedOnlyOnceTheEndWasSeen) {
  mapper.push(finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f));
  mapper.push(finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f, 8));  // another device
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(1).fingerId, 1);
  // The first finger lifts and a new one lands before the next frame: the
  // new finger must not take id 0, which still ends in that frame.
  mapper.push(finger(SDL_FINGERUP, 1000, 0.1f, 0.1f));
  mapper.push(finger(SDL_FINGERDOWN, 2000, 0.3f, 0.3f));
  frame();
  // The ended finger, the one on the other device and the new one are all listed.
  ASSERT_EQ(in.touchCount(), 3);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.touch(2).fingerId, 2);
  // This frame drops the ended touch and so frees id 0. Index 2 below is a place in the list,
  // where the newest finger comes last, and not an id.
  frame();
  mapper.push(finger(SDL_FINGERDOWN, 3000, 0.4f, 0.4f));
  frame();
  ASSERT_EQ(in.touchCount(), 3);
  EXPECT_EQ(in.touch(2).fingerId, 0);
}

// Copies the samples into a vector so that a whole list can be compared at once.
std::vector<glm::vec2> list(const PointerSamples& samples) { return {samples.begin(), samples.end()}; }

TEST_F(SdlInputTest, MouseMotionWithTheLeftButtonHeldIsSampledFromThePress) {
  mapper.push(mouseMotion(5, 5));  // no button held: not a sample
  mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  mapper.push(mouseMotion(11, 20));
  mapper.push(mouseMotion(12, 21));
  frame();
  EXPECT_TRUE(in.mouseButtonDown(0));
  EXPECT_EQ(list(in.frame().mouseSamples), (std::vector<glm::vec2>{{21, 919}, {23, 919}, {25, 917}}))
      << "the press first, then every motion";
  frame();
  EXPECT_TRUE(in.frame().mouseSamples.empty()) << "no motion since the last frame";
  // The accessor falls back to the current position when the frame has no samples, so a reader
  // still gets a point: (12, 21) gives (25, 917).
  EXPECT_EQ(list(in.mouseSamples()), (std::vector<glm::vec2>{{25, 917}})) << "held still: the position alone";
  mapper.push(mouseMotion(13, 21));
  mapper.push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 13, 21));
  mapper.push(mouseMotion(20, 30));  // after the release: not a sample
  frame();
  EXPECT_TRUE(in.mouseButtonUp(0));
  EXPECT_EQ(list(in.frame().mouseSamples), (std::vector<glm::vec2>{{27, 917}}));
}

// The button was already held at the last poll, so applying both events together would show
// neither an up nor a down, and the two strokes would join.
TEST_F(SdlInputTest, APressAfterAReleaseInOneFrameWaitsForTheNextFrame) {
  mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  frame();
  mapper.push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
  mapper.push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 60));
  frame();
  EXPECT_TRUE(in.mouseButtonUp(0));
  // The waiting press must not leak its position into the frame of the release.
  EXPECT_TRUE(in.frame().mouseSamples.empty());
  frame();
  EXPECT_TRUE(in.mouseButtonDown(0));
  EXPECT_EQ(list(in.frame().mouseSamples), (std::vector<glm::vec2>{{101, 839}}));
}

TEST_F(SdlInputTest, FingerMotionIsSampledFromWhereTheTouchBegan) {
  mapper.push(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
  mapper.push(finger(SDL_FINGERMOTION, 4, 0.25f, 0.5f));
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(list(in.touch(0).samples), (std::vector<glm::vec2>{{270, 480}, {135, 480}}));
  frame();
  EXPECT_TRUE(in.touch(0).samples.empty()) << "stationary";
  for (float x : {0.3f, 0.4f, 0.5f}) mapper.push(finger(SDL_FINGERMOTION, 4, x, 0.5f));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  // Later frames list only their own moves, without repeating the last known position: 0.3 * 540 =
  // 162, then 216 and 270.
  EXPECT_EQ(list(in.touch(0).samples), (std::vector<glm::vec2>{{162, 480}, {216, 480}, {270, 480}}));
  mapper.push(finger(SDL_FINGERMOTION, 4, 0.6f, 0.5f));
  mapper.push(finger(SDL_FINGERUP, 4, 0.6f, 0.5f));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  // The lift is at the same place as the last move and adds no second sample.
  EXPECT_EQ(list(in.touch(0).samples), (std::vector<glm::vec2>{{324, 480}})) << "the moves before the lift";
}

TEST_F(SdlInputTest, AFloodOfMotionStaysBounded) {
  mapper.push(finger(SDL_FINGERDOWN, 4, 0.0f, 0.5f));
  // With the start, 1001 positions arrive in one frame, each 0.54 pixels right of the one before,
  // so a repeated or misplaced sample breaks the strictly rising x checked below.
  for (int i = 1; i <= 1000; ++i) mapper.push(finger(SDL_FINGERMOTION, 4, static_cast<float>(i) / 1000.0f, 0.5f));
  frame();
  const PointerSamples& samples = in.touch(0).samples;
  EXPECT_LE(samples.size(), PointerSamples::Capacity);
  // The lower bound rules out meeting the limit by keeping little more than the two ends.
  EXPECT_GT(samples.size(), PointerSamples::Capacity / 2);
  EXPECT_EQ(samples[0], glm::vec2(0, 480)) << "the begin position stays first";
  EXPECT_EQ(samples.back(), glm::vec2(540, 480)) << "the latest position stays last";
  for (size_t i = 1; i < samples.size(); ++i) EXPECT_GT(samples[i].x, samples[i - 1].x) << "in order";
}

}  // namespace
}  // namespace pel::app
