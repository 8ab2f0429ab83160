// The scratch screen's drawing controls, driven through its layout.
#include <gtest/gtest.h>

#include "platform/render/png.h"
#include "platform/render/render_target.h"
#include "platform/render/screen_capture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/random.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "support/ui_input.h"
#include "scratch_fixture.h"

namespace scratch_test {
namespace {

TEST_F(ScratchScreenTest, OpeningShowsTheSelectedItemsCoverIntactOverItsPattern) {
  // The item is chosen before the screen opens, because opening is what picks the cover and the
  // save path from it. Both carry 100005 below, while the pattern stays 200000.
  util_SaveData::g_selectItemID = 100005;
  open();

  EXPECT_EQ(engine_->targetFrameRate(), 60);
  ASSERT_NE(card()->RenderTarget, nullptr);
  EXPECT_EQ(card()->RenderTarget->width(), 720);
  EXPECT_EQ(card()->RenderTarget->height(), 1080);
  EXPECT_TRUE(allZero(mask()));
  EXPECT_EQ(card()->ScratchSurface->mainTexture(), spriteTexture("Surface/100005"));
  EXPECT_EQ(ui()->m_saveFilePath, pel::paths::dataFolder() + "/STex/st100005.png");
  EXPECT_FALSE(shown(kRows + "LoadButton"));
  EXPECT_TRUE(shown(kRows + "EraserButton"));
  EXPECT_FALSE(shown(kRows + "PenButton"));
  EXPECT_TRUE(shown(kRows + "HidePictureButton"));
  EXPECT_FALSE(shown(kRows + "ShowPictureButton"));
  for (const char* panel : {"Canvas/SavePanel", "Canvas/LoadPanel", "Canvas/PatternPanel"}) EXPECT_FALSE(shown(panel));
  EXPECT_EQ(object("Background")->getComponent<pel::SpriteRenderer>()->sprite()->texture(), spriteTexture("ptnImg/200000"));
  EXPECT_EQ(object(kRows + "PatternButton/Swatch")->getComponent<pel::Image>()->sprite->texture(),
            spriteTexture("ptnImg/mini/200000"));
  EXPECT_EQ(log_.errorCount(), 0);
}

TEST_F(ScratchScreenTest, ADragScratchesTheCoverAndThePatternShowsThroughTheStroke) {
  open();
  const glm::vec2 onStroke = cardPoint(0.5f, 0.5f);
  // The cover's pixel is read before the stroke, since it cannot be seen at this point afterwards.
  // The later comparison needs it to prove that the screen changed.
  const glm::u8vec4 coverPixel = pixel(nullptr, int(onStroke.x), int(onStroke.y));
  strokeAcross(0.5f);

  EXPECT_EQ(maskAt(0.5f, 0.5f), 255);
  EXPECT_EQ(maskAt(0.3f, 0.5f), 255);
  EXPECT_EQ(maskAt(0.5f, 0.8f), 0);
  EXPECT_EQ(maskAt(0.05f, 0.05f), 0);
  // The screen now shows the pattern's own pixel there.
  auto pattern = std::dynamic_pointer_cast<pel::ReadableTexture>(spriteTexture("ptnImg/200000"));
  ASSERT_NE(pattern, nullptr);
  // (360, 540) is the middle of the 720 by 1080 mask, the same place as card point (0.5, 0.5). The
  // channels come as 0 to 1 and are scaled to bytes to compare with the screen, with 24 levels of
  // slack.
  const glm::vec4 expected = pattern->getPixel(360, 540) * 255.0f;
  const glm::u8vec4 shownPixel = pixel(nullptr, int(onStroke.x), int(onStroke.y));
  EXPECT_NE(shownPixel, coverPixel);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(shownPixel[c], expected[c], 24) << "channel " << c;
}

TEST_F(ScratchScreenTest, TheStoredBrushScaleReachesTheSliderTheCardAndThePreference) {
  struct Case {
    const char* name;
    bool stored;
    float storedValue;
    float cardScale;   // expected brush scale of the card
    float preference;  // expected "Scale" afterwards
  };
  // The slider starts at 1 in the layout (range 0.25 to 2.5); the manager
  // gives the card (1, 1).
  const Case cases[] = {
      {"first visit", false, 0.0f, 0.6f, 0.6f},
      {"stored value", true, 1.7f, 1.7f, 1.7f},
      {"equal to the slider's start: no notice", true, 1.0f, 1.0f, 1.0f},
      {"out of range: clamped and stored back", true, 9.0f, 2.5f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening the screen writes the preference, so each case must start from an empty store or it
    // would see the scale left by the one before.
    pel::prefs().deleteAll();
    if (c.stored) pel::prefs().setFloat("Scale", c.storedValue);
    open();
    EXPECT_EQ(card()->BrushScale, glm::vec2(c.cardScale));
    // The fallback of -1 lies outside the slider's range, so a preference that was never written
    // cannot pass for a stored scale.
    EXPECT_FLOAT_EQ(pel::prefs().getFloat("Scale", -1.0f), c.preference);
    EXPECT_FLOAT_EQ(ui()->BrushScaleSlider->value(), c.cardScale);
  }
}

TEST_F(ScratchScreenTest, MovingTheSliderSetsTheBrushScaleAndThePreferenceAtOnce) {
  open();
  const std::string track = kRows + "BrushRow/BrushSlider/Track";
  const glm::vec2 centre = pel::test::uiCenter(*engine_, track);
  const float width = object(track)->getComponent<pel::RectTransform>()->screenRect(nullptr).width;
  // The centre is half way along the track, so 0.45 of the width further is 0.95 of the way. That
  // stays on the track and short of the maximum, where clamping could hide a wrong position.
  const glm::vec2 nearEnd = centre + glm::vec2(0.45f * width, 0.0f);
  pel::test::touchFrame(*engine_, pel::TouchPhase::Began, centre);
  const float atCentre = ui()->BrushScaleSlider->value();
  pel::test::touchFrame(*engine_, pel::TouchPhase::Moved, nearEnd);
  pel::test::touchFrame(*engine_, pel::TouchPhase::Ended, nearEnd);

  // The value runs linearly from 0.25 over a span of 2.25. The centre gives 0.25 + 1.125 = 1.375,
  // and 0.95 of the way gives 2.3875.
  EXPECT_NEAR(atCentre, 0.25f + 2.25f * 0.5f, 0.05f);
  const float value = ui()->BrushScaleSlider->value();
  EXPECT_NEAR(value, 0.25f + 2.25f * 0.95f, 0.05f);
  EXPECT_EQ(card()->BrushScale, glm::vec2(value));
  EXPECT_FLOAT_EQ(pel::prefs().getFloat("Scale", -1.0f), value);
  EXPECT_TRUE(allZero(mask()));  // a drag on the slider scratches nothing
}

// The first row of buttons is evenly spaced around the middle whether or
// not the picture has a saved state to load (four buttons or five).
TEST_F(ScratchScreenTest, TheFirstRowIsEvenWithAndWithoutTheLoadButton) {
  // Gives the centres of the visible buttons. The names are listed in left to right order, which
  // the spacing check relies on. Eraser and pen share one place, as do hide and show, so seven
  // names give four places, or five with the load button.
  auto rowPlaces = [&] {
    std::vector<float> xs;
    for (const char* name : {"EraserButton", "PenButton", "HidePictureButton", "ShowPictureButton", "PatternButton",
                             "SaveButton", "LoadButton"})
      if (shown(kRows + name)) {
        auto* r = object(kRows + name)->getComponent<pel::RectTransform>();
        const pel::Rect box = r->screenRect(r->eventCamera());
        xs.push_back(box.x + box.width * 0.5f);
      }
    return xs;
  };
  auto expectEven = [](const std::vector<float>& xs) {
    ASSERT_GE(xs.size(), 2u);
    // The first gap is the measure for the others, so the loop starts at the third button. Centres
    // 100, 200 and 300 pass; 100, 200 and 310 fail. The middle of the outermost two must then be
    // the middle of the screen.
    for (size_t i = 2; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], xs[1] - xs[0], 0.5f);
    EXPECT_NEAR((xs.front() + xs.back()) * 0.5f, kScreenWidth * 0.5f, 0.5f) << "the row is off centre";
  };
  open();
  ASSERT_FALSE(shown(kRows + "LoadButton"));
  const std::vector<float> four = rowPlaces();
  EXPECT_EQ(four.size(), 4u);
  expectEven(four);
  // Saving a scratched picture creates the state that makes the load button appear, which turns
  // the row of four into a row of five.
  strokeAcross(0.5f);
  tap(kRows + "SaveButton");
  tap("Canvas/SavePanel/Window/OKButton");
  frame();
  ASSERT_TRUE(shown(kRows + "LoadButton"));
  const std::vector<float> five = rowPlaces();
  EXPECT_EQ(five.size(), 5u);
  expectEven(five);
}

TEST_F(ScratchScreenTest, EraserAndPenSwitchTheModeWithOneOfThePairShown) {
  open();
  strokeAcross(0.5f);
  ASSERT_EQ(maskAt(0.5f, 0.5f), 255);

  // The visible button names the tool to switch to, not the one in use: the eraser button shows
  // while strokes scratch, and tapping it makes strokes restore the cover.
  tap(kRows + "EraserButton");
  EXPECT_EQ(card()->Mode(), ScratchMode::Restore);
  EXPECT_FLOAT_EQ(card()->Eraser->getFloat("_BlendOpValue"), 2.0f);
  EXPECT_FALSE(shown(kRows + "EraserButton"));
  EXPECT_TRUE(shown(kRows + "PenButton"));
  strokeAcross(0.5f, 0.4f, 0.6f);  // paints the cover back over the middle of the stroke
  // The restoring stroke ran only from 0.4 to 0.6 of the width, so the middle is covered again
  // while 0.25 keeps what the first stroke scratched.
  EXPECT_EQ(maskAt(0.5f, 0.5f), 0);
  EXPECT_EQ(maskAt(0.25f, 0.5f), 255);

  tap(kRows + "PenButton");
  EXPECT_EQ(card()->Mode(), ScratchMode::Erase);
  EXPECT_FLOAT_EQ(card()->Eraser->getFloat("_BlendOpValue"), 0.0f);
  EXPECT_TRUE(shown(kRows + "EraserButton"));
  EXPECT_FALSE(shown(kRows + "PenButton"));
}

TEST_F(ScratchScreenTest, StrokesMadeUnderThePlainCoverStayWhenThePictureComesBack) {
  open();
  tap(kRows + "HidePictureButton");
  EXPECT_EQ(card()->ScratchSurface->mainTexture(), spriteTexture("blckCover"));
  EXPECT_FALSE(shown(kRows + "HidePictureButton"));
  EXPECT_TRUE(shown(kRows + "ShowPictureButton"));
  strokeAcross(0.3f);
  const std::vector<int> scratched = mask();
  // The mask must hold something, or finding it equal after the switch would prove nothing. Only
  // the cover's texture is swapped; the strokes live in the mask and have to survive both swaps.
  ASSERT_FALSE(allZero(scratched));

  tap(kRows + "ShowPictureButton");
  EXPECT_EQ(card()->ScratchSurface->mainTexture(), spriteTexture("Surface/100000"));
  EXPECT_TRUE(shown(kRows + "HidePictureButton"));
  EXPECT_FALSE(shown(kRows + "ShowPictureButton"));
  EXPECT_EQ(mask(), scratched);
}

TEST_F(ScratchScreenTest, HideControlsHidesThePanelAndTheButtonBeneathBringsItBack) {
  open();
  // The place is read while the button is still visible. The button that brings the panel back
  // must have the same centre, so a second tap on the same spot undoes the first.
  const glm::vec2 hideAt = pel::test::uiCenter(*engine_, kRows + "HideUIButton");
  tap(kRows + "HideUIButton");
  EXPECT_FALSE(shown(kUiPanel));
  EXPECT_TRUE(shown(kFooter + "/ShowUIButton"));
  EXPECT_EQ(pel::test::uiCenter(*engine_, kFooter + "/ShowUIButton"), hideAt);

  tap(kFooter + "/ShowUIButton");
  EXPECT_TRUE(shown(kUiPanel));
  // Neither tap may reach the card as a stroke.
  EXPECT_TRUE(allZero(mask()));
}

TEST_F(ScratchScreenTest, RestartAndTheBackKeyOpenTheScreenAgainFromItsLayout) {
  struct Case {
    const char* name;
    bool backKey;
  };
  for (const Case& c : {Case{"restart button", false}, Case{"back key", true}}) {
    SCOPED_TRACE(c.name);
    open();
    tap(kRows + "EraserButton");
    strokeAcross(0.5f);
    tap(kRows + "PenButton");
    // The restoring stroke before this one had nothing to paint back on an untouched cover. This
    // one marks the mask, which gives the screen unsaved strokes to ask about on leaving.
    strokeAcross(0.5f);
    ASSERT_FALSE(allZero(mask()));
    // A new id after the restart shows that the screen's objects were built again, not just reset
    // in place.
    const std::uint64_t before = ui()->id();
    pel::random::script({100});
    // Both ways out must lead through the same leave panel and end in the same fresh screen, so
    // the steps from here on are shared.
    if (c.backKey) pressBackKey();
    else tap(kRows + "RestartButton");
    tap("Canvas/LeavePanel/Window/DiscardButton");  // the strokes are not saved
    frame();

    EXPECT_EQ(sceneName(), "S_fingerEdit");
    EXPECT_NE(ui()->id(), before);
    EXPECT_TRUE(allZero(mask()));
    EXPECT_EQ(card()->Mode(), ScratchMode::Erase);
    EXPECT_TRUE(shown(kRows + "EraserButton"));
  }
}

}  // namespace
}  // namespace scratch_test
