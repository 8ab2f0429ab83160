/*
 * Checks where UI rectangles land and how screen points map into them, on overlay canvases and on
 * canvases seen by a camera, and then the canvas scale factor by itself. The scene tests build a
 * small canvas on a 400 x 800 screen, fetch the RectTransform and compare its geometry. Two spaces
 * are in play: rect() is local, with its origin at the pivot, while the node's local position is
 * that pivot in the parent's space. Screen queries take the canvas's camera, or null for an
 * overlay canvas.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "ui_fixture.h"

namespace pel::test {
namespace {

using RectGeometry = UiTest;

TEST_F(RectGeometry, AnchorsPivotSizeAndPositionPlaceTheRectangleInItsParent) {
  struct Case {
    const char* name;
    json fields;
    Rect rect;            // local, origin at the pivot
    glm::vec2 position;   // pivot in the parent's space (parent pivot at its centre)
  };
  // The parent is 400 x 800, pivot at its centre: its rectangle is x -200..200, y -400..400.
  const Case cases[] = {
      {"centred", {{"sizeDelta", {100, 50}}}, {-50, -25, 100, 50}, {0, 0}},
      {"pivot bottom-left, moved",
       {{"sizeDelta", {100, 50}}, {"pivot", {0, 0}}, {"anchoredPosition", {10, 20}}},
       {0, 0, 100, 50},
       {10, 20}},
      {"anchored to the top-right corner",
       {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}}, {"sizeDelta", {80, 40}}},
       {-80, -40, 80, 40},
       {200, 400}},
      {"stretched with a margin",
       {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-20, -40}}},
       {-190, -380, 380, 760},
       {0, 0}},
      {"bottom strip",
       {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0.25}}, {"sizeDelta", {0, 0}}, {"pivot", {0.5, 0}}},
       {-200, 0, 400, 200},
       {0, -400}},
  };
  for (const Case& c : cases) {
    ui.open({overlayCanvas({node("E", {component("RectTransform", c.fields)})})});
    // Fetched anew for each case, since every case opens a scene of its own.
    auto* rect = ui.get<RectTransform>("Canvas/E");
    ASSERT_TRUE(rect) << c.name;
    // Applies the anchors to the scene node, whose position is read below.
    rect->sync();
    EXPECT_EQ(rect->rect(), c.rect) << c.name;
    EXPECT_EQ(glm::vec2(rect->transform().localPosition), c.position) << c.name;
  }
}

TEST_F(RectGeometry, SetSizeGivesThatSizeUnderStretchAnchors) {
  ui.open({overlayCanvas({node("E", {component("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {0.5, 1}}})})})});
  auto* rect = ui.get<RectTransform>("Canvas/E");
  rect->setSize({50, 60});
  EXPECT_EQ(rect->size(), glm::vec2(50, 60));
  // The anchors already span 0.5 * 400 = 200 by 800, so sizeDelta holds the difference to the
  // wanted size: -150 and -740.
  EXPECT_EQ(rect->sizeDelta, glm::vec2(50 - 200, 60 - 800));
}

TEST_F(RectGeometry, TheScalerSizesTheOverlayCanvasAndScreenPointsMapBackToLocalSpace) {
  // Reference 800 x 1600 on a 400 x 800 screen: factor 0.5, canvas 800 x 1600 units.
  ui.open({overlayCanvas({node("E", {rectAt({100, -200}, {200, 100}, {0, 0})})},
                         {component("CanvasScaler", {{"uiScaleMode", 1}, {"referenceResolution", {800, 1600}}})})});
  auto* canvasRect = ui.get<RectTransform>("Canvas");
  auto* rect = ui.get<RectTransform>("Canvas/E");
  rect->sync();
  EXPECT_EQ(canvasRect->size(), glm::vec2(800, 1600));
  // The element's bottom-left corner is 100, -200 units from the centre:
  // on screen 200 + 50, 400 - 100.
  const Rect onScreen = rect->screenRect(nullptr);
  // At factor 0.5 the 200 x 100 units become 100 x 50 pixels.
  EXPECT_FLOAT_EQ(onScreen.x, 250.0f);
  EXPECT_FLOAT_EQ(onScreen.y, 300.0f);
  EXPECT_FLOAT_EQ(onScreen.width, 100.0f);
  EXPECT_FLOAT_EQ(onScreen.height, 50.0f);
  glm::vec2 local;
  // The point is 10 pixels right of and above the bottom-left corner, which is also the pivot, so
  // it lies 10 / 0.5 = 20 units along each axis.
  ASSERT_TRUE(rect->screenPointToLocal({260.0f, 310.0f}, nullptr, local));
  EXPECT_FLOAT_EQ(local.x, 20.0f);
  EXPECT_FLOAT_EQ(local.y, 20.0f);
  // The right and top edges are at 350; the probes sit a tenth of a pixel to either side of the
  // right one.
  EXPECT_TRUE(rect->containsScreenPoint({349.9f, 349.9f}, nullptr));
  EXPECT_FALSE(rect->containsScreenPoint({350.1f, 320.0f}, nullptr));
}

TEST_F(RectGeometry, ARotatedAndScaledElementMapsThroughItsSceneNode) {
  json e = node("E", {rectAt({0, 0}, {100, 20})});
  e["rotation"] = {0, 0, 90};
  e["scale"] = {2, 1, 1};
  ui.open({overlayCanvas({e})});
  auto* rect = ui.get<RectTransform>("Canvas/E");
  glm::vec2 local;
  // Screen centre (200, 400) is the pivot; 30 pixels up is along the
  // element's x axis (rotated a quarter turn), at 15 units (scale 2).
  ASSERT_TRUE(rect->screenPointToLocal({200.0f, 430.0f}, nullptr, local));
  EXPECT_NEAR(local.x, 15.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  // Turned and scaled, the element is 200 pixels high and 20 wide, reaching 100 up and 10 sideways
  // from the centre. So 95 up is inside and 60 to the right is outside; without the rotation it
  // would be the other way round.
  EXPECT_TRUE(rect->containsScreenPoint({200.0f, 495.0f}, nullptr));
  EXPECT_FALSE(rect->containsScreenPoint({260.0f, 400.0f}, nullptr));
}

TEST_F(RectGeometry, ACameraCanvasFillsItsCameraViewAndMapsThroughIt) {
  json cam = node("Cam", {component("Camera", {{"orthographic", true}, {"orthographicSize", 5.0}})});
  // Off the origin on every axis, so a canvas that did not follow the camera would fail the checks
  // below.
  cam["position"] = {3, -2, -10};
  json canvas = node("Canvas",
                     {component("RectTransform"),
                      component("Canvas", {{"renderMode", 1}, {"worldCamera", "/Cam"}, {"planeDistance", 50}})},
                     {node("Full", {component("RectTransform", {{"anchorMin", {0, 0}},
                                                                 {"anchorMax", {1, 1}},
                                                                 {"sizeDelta", {0, 0}}})}),
                      node("E", {rectAt({-100, 200}, {50, 50}, {0, 0})})});
  ui.open({cam, canvas});
  auto* full = ui.get<RectTransform>("Canvas/Full");
  Camera* camera = full->eventCamera();
  ASSERT_EQ(camera, ui.get<Camera>("Cam"));
  EXPECT_EQ(ui.get<Canvas>("Canvas")->mode(), RenderMode::ScreenSpaceCamera);
  // A child stretched over the canvas covers the whole screen, which shows that the canvas takes
  // its size from the camera's view.
  const Rect r = full->screenRect(camera);
  EXPECT_NEAR(r.x, 0.0f, 1e-2f);
  EXPECT_NEAR(r.y, 0.0f, 1e-2f);
  EXPECT_NEAR(r.width, 400.0f, 1e-2f);
  EXPECT_NEAR(r.height, 800.0f, 1e-2f);
  // The camera is at z -10, and 50 in front of it is 40.
  EXPECT_NEAR(full->transform().position().z, 40.0f, 1e-4f) << "planeDistance in front of the camera";
  auto* e = ui.get<RectTransform>("Canvas/E");
  glm::vec2 local;
  // Without a scaler one canvas unit is one pixel. The corner of E is at (200 - 100, 400 + 200)
  // and the point is 10 and 5 further on, which is the local result.
  ASSERT_TRUE(e->screenPointToLocal({200.0f - 100.0f + 10.0f, 400.0f + 200.0f + 5.0f}, camera, local));
  EXPECT_NEAR(local.x, 10.0f, 1e-2f);
  EXPECT_NEAR(local.y, 5.0f, 1e-2f);
}

TEST(CanvasScalerFactor, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    ScaleMode mode;
    float constant, match;
    glm::vec2 screen;
    float factor;
  };
  // Width and height ratios are mixed as logarithms, so half and double cancel out: 540 / 1080 =
  // 0.5 and 3840 / 1920 = 2 give 1 at match 0.5, where a plain average would give 1.25. A screen
  // of width 0 has no usable logarithm and gets the factor 1.
  const Case cases[] = {
      {ScaleMode::ConstantPixelSize, 2.0f, 0.0f, {1080, 1920}, 2.0f},
      {ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, {540, 1920}, 0.5f},   // width only
      {ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f, {540, 1920}, 1.0f},   // height only
      {ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f, {540, 3840}, 1.0f},   // sqrt(0.5 * 2)
      {ScaleMode::ScaleWithScreenSize, 1.0f, 0.5f, {2160, 3840}, 2.0f},
      {ScaleMode::ScaleWithScreenSize, 1.0f, 1.0f, {1536, 2048}, 2048.0f / 1920.0f},
      {ScaleMode::ScaleWithScreenSize, 1.0f, 0.0f, {0, 1920}, 1.0f},     // no screen yet
  };
  for (const Case& c : cases) {
    // Built without a scene: factorFor() needs only these fields and the screen size it is given.
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    scaler.scaleFactor = c.constant;
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(scaler.factorFor(c.screen), c.factor) << c.screen.x << " x " << c.screen.y << " match " << c.match;
  }
}

}  // namespace
}  // namespace pel::test
