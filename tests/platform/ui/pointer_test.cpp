// Taps, clicks, relays and the hit test through the real input facade.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_filter.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer_relay.h"
#include "support/ui_input.h"
#include "ui_fixture.h"

namespace pel::test {
namespace {

// Rejects every point while `pass` is false.
class Gate : public Component, public HitFilter {
 public:
  // Static, so a test can switch it without looking up the component. It outlives a test for the
  // same reason, and SetUp() has to close it again.
  static inline bool pass = false;
  bool isValidHit(const glm::vec2&, const Camera*) override { return pass; }
};

class PointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The layouts name components by string, so "Gate" must be registered before a test opens a
    // layout that uses it.
    Registry::add<Gate>("Gate");
    Gate::pass = false;
  }
};

// The button "OK" is 100 x 40 at the centre of the 400 x 800 screen.
TEST_F(PointerTest, ATapOnAButtonCallsItsBindingAndIsOverTheUiATapBesideItIsNot) {
  ui.open({callsObject(), overlayCanvas({button("OK", {0, 0}, {100, 40})})});
  const glm::vec2 centre = uiCenter(ui.engine, "Canvas/OK");
  EXPECT_EQ(centre, glm::vec2(200, 400));

  touchFrame(ui.engine, TouchPhase::Began, centre, 3);
  // The question is asked per finger id: finger 3 is down on the button, while 4 was never seen.
  EXPECT_TRUE(input().isPointerOverUI(3));
  EXPECT_FALSE(input().isPointerOverUI(4)) << "no such finger";
  EXPECT_EQ(Calls::hits, 0) << "a press alone is no click";
  touchFrame(ui.engine, TouchPhase::Ended, centre, 3);
  EXPECT_EQ(Calls::hits, 1);

  // The button reaches from x 150 to 250 and from y 380 to 420. At 251 the point is just outside;
  // the later one at (249, 419) is just inside the corner.
  const glm::vec2 beside = centre + glm::vec2(51, 0);
  tapAt(ui.engine, beside);
  EXPECT_EQ(Calls::hits, 1);
  // The mouse only hovers here, since its button is not held: being over the UI does not depend on
  // a press.
  ui.frame(UiWorld::mouseAt(beside, false));
  EXPECT_FALSE(input().isPointerOverUI());
  ui.frame(UiWorld::mouseAt(centre + glm::vec2(49, 19), false));
  EXPECT_TRUE(input().isPointerOverUI());
}

TEST_F(PointerTest, AClickNeedsTheReleaseOverTheSameButton) {
  // A is centred at (100, 400) and B at (300, 400), each 100 wide, so a gap of 100 lies between
  // them and no point belongs to both.
  ui.open({callsObject(), overlayCanvas({button("A", {-100, 0}, {100, 40}), button("B", {100, 0}, {100, 40})})});
  const glm::vec2 a = uiCenter(ui.engine, "Canvas/A"), b = uiCenter(ui.engine, "Canvas/B");
  struct Case {
    const char* name;
    std::vector<InputFrame> frames;
    int clicks;
  };
  auto mouse = [](glm::vec2 p, bool held) { return UiWorld::mouseAt(p, held); };
  auto touch = [](glm::vec2 p, TouchPhase phase) {
    // Every frame uses finger id 0, so the frames of one case read as one continuing touch.
    InputFrame f;
    f.touches.push_back({0, phase, p});
    return f;
  };
  const Case cases[] = {
      {"mouse press and release on A", {mouse(a, true), mouse(a, false)}, 1},
      {"held over several frames", {mouse(a, true), mouse(a, true), mouse(a + glm::vec2(10, 5), true), mouse(a, false)}, 1},
      {"pressed on A, released on B", {mouse(a, true), mouse(b, true), mouse(b, false)}, 0},
      {"pressed beside, released on A", {mouse(a - glm::vec2(0, 100), true), mouse(a, false)}, 0},
      {"dragged off and back onto A", {touch(a, TouchPhase::Began), touch(b, TouchPhase::Moved), touch(a, TouchPhase::Ended)}, 1},
      {"a canceled touch", {touch(a, TouchPhase::Began), touch(a, TouchPhase::Canceled)}, 0},
      {"a touch that vanishes", {touch(a, TouchPhase::Began), InputFrame{}, touch(a, TouchPhase::Ended)}, 0},
  };
  for (const Case& c : cases) {
    Calls::clear();
    for (const InputFrame& f : c.frames) ui.frame(f);
    // An empty frame after the last one lets any press still held end before the next case starts.
    ui.frame();
    EXPECT_EQ(Calls::hits, c.clicks) << c.name;
  }
}

// The button spans x 100 to 300, the label 170 to 230, the cover 220 to 260 and the ghost 140 to
// 180. Each tap is chosen to fall on just one of the three smaller elements.
TEST_F(PointerTest, TheTopMostElementTakesTheHitAndHandlersAreFoundUpTheHierarchy) {
  json label = node("Label", {rectAt({0, 0}, {60, 20}), component("Text", {{"text", "OK"}})});
  json cover = node("Cover", {rectAt({40, 0}, {40, 40}), component("Image")});
  json ghost = node("Ghost", {rectAt({-40, 0}, {40, 40}), component("Image", {{"raycastTarget", false}})});
  ui.open({callsObject(), overlayCanvas({button("OK", {0, 0}, {200, 40}, {label}), cover, ghost})});
  tapAt(ui.engine, {200, 400});
  EXPECT_EQ(Calls::hits, 1) << "the label hands the click to its button";
  tapAt(ui.engine, {240, 400});
  // Cover is a sibling of the button, not a child, so the walk up from it never meets the button
  // and the tap is lost.
  EXPECT_EQ(Calls::hits, 1) << "the image drawn over the button takes the tap";
  tapAt(ui.engine, {160, 400});
  EXPECT_EQ(Calls::hits, 2) << "an image without hit testing lets the tap through";
  EXPECT_EQ(raycastUi({240, 400}).graphic, ui.get<Graphic>("Canvas/Cover"));
}

TEST_F(PointerTest, ALaterCanvasIsOnTopAndAHiddenOneTakesNothing) {
  json top = overlayCanvas({node("Sheet", {rectAt({0, 0}, {400, 800}), component("Image")})});
  // Both canvases come from the same helper and would share the name "Canvas". Renaming the second
  // keeps "Canvas/OK" and "Top" unambiguous.
  top["name"] = "Top";
  ui.open({callsObject(), overlayCanvas({button("OK", {0, 0}, {100, 40})}), top});
  // The tap goes to the button's position, not to the button itself, so the full-screen sheet
  // above can take it.
  tapObject(ui.engine, "Canvas/OK");
  EXPECT_EQ(Calls::hits, 0);
  ui.find("Top")->setActive(false);
  tapObject(ui.engine, "Canvas/OK");
  EXPECT_EQ(Calls::hits, 1);
}

TEST_F(PointerTest, HitFiltersOnTheElementDecideAndADisabledFilterIsIgnored) {
  json ok = button("OK", {0, 0}, {100, 40});
  ok["components"].push_back(component("Gate"));
  ui.open({callsObject(), overlayCanvas({ok})});
  const glm::vec2 centre = uiCenter(ui.engine, "Canvas/OK");
  // The filter turns down the button's graphic and nothing lies behind it, so the hit test comes
  // back empty.
  EXPECT_EQ(raycastUi(centre).graphic, nullptr);
  tapAt(ui.engine, centre);
  EXPECT_EQ(Calls::hits, 0);
  Gate::pass = true;
  tapAt(ui.engine, centre);
  EXPECT_EQ(Calls::hits, 1);
  Gate::pass = false;
  // pass is false again, so only the disabled state of the filter can explain the click that
  // follows.
  ui.get<Gate>("Canvas/OK")->setEnabled(false);
  tapAt(ui.engine, centre);
  EXPECT_EQ(Calls::hits, 2);
}

TEST_F(PointerTest, ButtonsThatAreNotInteractableIgnoreClicksAndListenersFollowBindings) {
  ui.open({callsObject(), overlayCanvas({button("OK", {0, 0}, {100, 40})})});
  auto* b = ui.get<Button>("Canvas/OK");
  std::vector<int> order;
  // Stores the hit count at the moment the listener runs. The binding raises that count, so a 1
  // means it ran first; a listener called before it would store 0.
  const int first = b->addListener([&] { order.push_back(Calls::hits); });
  tapObject(ui.engine, "Canvas/OK");
  EXPECT_EQ(order, std::vector<int>{1}) << "the listener runs after the binding";
  b->removeListener(first);
  b->interactable = false;
  tapObject(ui.engine, "Canvas/OK");
  EXPECT_EQ(Calls::hits, 1);
}

TEST_F(PointerTest, ARelayHearsDownAtThePressAndUpWhereverThePointerIsReleased) {
  // The two bindings pass different numbers, so Calls::ints shows which event fired and in what
  // order. The entries added in code below must fire along with the bindings from the layout.
  json arrow = node("Arrow", {rectAt({0, 0}, {60, 60}), component("Image"),
                              component("PointerRelay", {{"onPointerDown", {{{"target", "/Calls"}, {"op", "takeInt"}, {"arg", 1}}}},
                                                         {"onPointerUp", {{{"target", "/Calls"}, {"op", "takeInt"}, {"arg", 2}}}}})});
  ui.open({callsObject(), overlayCanvas({arrow})});
  std::vector<std::string> entries;
  auto* relay = ui.get<PointerRelay>("Canvas/Arrow");
  relay->addEntry(PointerRelay::Event::PointerDown, [&] { entries.push_back("down"); });
  relay->addEntry(PointerRelay::Event::PointerUp, [&] { entries.push_back("up"); });
  const glm::vec2 centre = uiCenter(ui.engine, "Canvas/Arrow");
  touchFrame(ui.engine, TouchPhase::Began, centre);
  EXPECT_EQ(Calls::ints, std::vector<int>{1});
  // The arrow ends 30 from its centre, so 150 is well outside. The up event still goes to the
  // relay that took the press, whereas a button would not count such a release as a click.
  touchFrame(ui.engine, TouchPhase::Moved, centre + glm::vec2(150, 0));
  touchFrame(ui.engine, TouchPhase::Ended, centre + glm::vec2(150, 0));
  EXPECT_EQ(Calls::ints, (std::vector<int>{1, 2}));
  EXPECT_EQ(entries, (std::vector<std::string>{"down", "up"}));
  tapAt(ui.engine, centre + glm::vec2(150, 0));
  EXPECT_EQ(entries.size(), 2u) << "a tap beside the relay reaches nothing";
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
  ui.open({callsObject(), overlayCanvas({button("A", {-100, 0}, {100, 40}), button("B", {100, 0}, {100, 40})})});
  const glm::vec2 a = uiCenter(ui.engine, "Canvas/A"), b = uiCenter(ui.engine, "Canvas/B");
  // Both fingers go down in one frame and up in one frame. A press must be remembered per finger
  // id: with one shared slot the second would replace the first and only one click would arrive.
  InputFrame down;
  down.touches = {{1, TouchPhase::Began, a}, {2, TouchPhase::Began, b}};
  InputFrame up;
  up.touches = {{1, TouchPhase::Ended, a}, {2, TouchPhase::Ended, b}};
  ui.frame(down);
  ui.frame(up);
  EXPECT_EQ(Calls::hits, 2);
}

TEST_F(PointerTest, APressedButtonShowsItsPressedColourUntilThePointerIsLifted) {
  ui.open({callsObject(), overlayCanvas({button("OK", {0, 0}, {100, 40})})});
  Graphic* image = ui.engine.scene()->find("Canvas/OK")->getComponent<Graphic>();
  const glm::vec2 ok = uiCenter(ui.engine, "Canvas/OK");
  auto touch = [](glm::vec2 p, TouchPhase phase) {
    InputFrame f;
    f.touches.push_back({0, phase, p});
    return f;
  };
  struct Case {
    const char* name;
    glm::vec4 color;
    std::vector<InputFrame> press;  // the button is pressed after these
    InputFrame release;
  };
  const glm::vec4 dark{0.2f, 0.2f, 0.3f, 1.0f}, light{1.0f, 1.0f, 1.0f, 1.0f};
  const Case cases[] = {
      {"mouse on a dark button", dark, {UiWorld::mouseAt(ok, true)}, UiWorld::mouseAt(ok, false)},
      {"finger on a picture", light, {touch(ok, TouchPhase::Began)}, touch(ok, TouchPhase::Ended)},
      {"dragged off and back, still held", dark,
       {touch(ok, TouchPhase::Began), touch(ok + glm::vec2(200, 0), TouchPhase::Moved), touch(ok, TouchPhase::Moved)},
       touch(ok, TouchPhase::Ended)},
      {"a touch that vanishes", light, {touch(ok, TouchPhase::Began)}, InputFrame{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The resting colour changes from case to case, so the button has to pick it up at each press;
    // a colour remembered from the first case would come back wrong in the second.
    image->color = c.color;
    for (const InputFrame& f : c.press) ui.frame(f);
    EXPECT_TRUE(ui.engine.scene()->find("Canvas/OK")->getComponent<Button>()->pressed());
    // In the dragged case the finger was 200 away, outside the button, in the middle frame. Coming
    // back has to bring the pressed colour with it.
    EXPECT_EQ(image->color, Button::pressedColor(c.color));
    const glm::vec4 shown = image->color;
    // Only red, green and blue are compared; alpha is left out.
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_GT(std::abs(shown[channel] - c.color[channel]), 0.15f) << "the pressed state is plain to see";
    ui.frame(c.release);
    // The vanished touch has no Ended frame, so its release is simply a frame without touches. The
    // colour must return exactly, hence the plain comparison.
    ui.frame();
    EXPECT_EQ(image->color, c.color);
  }
  // Slid off, the button looks as at rest (a release there does not click
  // it); back over it, pressed again.
  image->color = dark;
  // The cases above clicked the button too, so the count is compared with this starting value and
  // not with zero.
  const int clicks = Calls::hits;
  ui.frame(touch(ok, TouchPhase::Began));
  ui.frame(touch(ok + glm::vec2(200, 0), TouchPhase::Moved));
  // pressed() follows the held pointer while the colour follows where it is: off the button the
  // press is still on, but it is not drawn.
  EXPECT_TRUE(ui.engine.scene()->find("Canvas/OK")->getComponent<Button>()->pressed());
  EXPECT_EQ(image->color, dark) << "drawn pressed with the pointer off it";
  ui.frame(touch(ok + glm::vec2(10, 0), TouchPhase::Moved));
  EXPECT_EQ(image->color, Button::pressedColor(dark));
  ui.frame(touch(ok + glm::vec2(200, 0), TouchPhase::Ended));
  ui.frame();
  EXPECT_EQ(image->color, dark);
  EXPECT_EQ(Calls::hits, clicks) << "a release off the button clicked it";

  // A button that is not interactable shows no press.
  ui.engine.scene()->find("Canvas/OK")->getComponent<Button>()->interactable = false;
  image->color = dark;
  ui.frame(UiWorld::mouseAt(ok, true));
  EXPECT_EQ(image->color, dark);
}

TEST_F(PointerTest, APointerCapturedByAnAdReachesNoElement) {
  ui.open({callsObject(), overlayCanvas({button("OK", {0, 0}, {100, 40})})});
  // Set before the tap, so the press itself is withheld. The finger does not count as over the UI
  // either, although it is on the button.
  input().setInputCaptured(true);
  tapObject(ui.engine, "Canvas/OK");
  EXPECT_EQ(Calls::hits, 0);
  EXPECT_FALSE(input().isPointerOverUI(0));
}

}  // namespace
}  // namespace pel::test
