/*
 * Checks the drag and pinch functions against a real orthographic camera whose scale makes the
 * expected positions easy to work out by hand. Each test places the camera, applies one gesture
 * given as old and new screen points, and then reads back the camera's position or size.
 */
#include "view/view_gestures.h"

#include <gtest/gtest.h>

#include "platform/runtime/object.h"
#include "view_fixture.h"

namespace view_test {
namespace {

// A 1000 x 1000 screen through a camera of size 10: 20 world units high, so
// one world unit is 50 pixels and the screen centre (500, 500) looks at the
// camera's x and y.
class ViewGesturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pel::screen::setSize(1000, 1000);
    world.open({zoomCamera({0, 0, -10}, 10)});
  }
  pel::Camera& cam() { return *world.get<pel::Camera>("Cam"); }
  pel::Transform& tf() { return world.get<pel::Camera>("Cam")->transform(); }
  glm::vec2 worldUnder(glm::vec2 screen) {
    const glm::vec3 w = cam().screenToWorldPoint(glm::vec3(screen, 0));
    return {w.x, w.y};
  }
  ViewWorld world;
  // In order: the smallest size, the largest size and the pan limit, as the clamped cases below
  // show.
  pel::ViewBounds bounds{2, 9, 11};
};

TEST_F(ViewGesturesTest, ADragKeepsThePictureUnderTheFingerWithinThePanLimit) {
  struct Case {
    const char* name;
    glm::vec3 start;
    glm::vec2 from, to;
    glm::vec3 expected;
  };
  // At 50 pixels per unit, 100 px is 2 units: from x = 10 that would reach 12, so the limit cuts
  // it to 11. From 12, already outside, the same drag changes nothing, while 50 px the other way
  // gives 11.
  const Case cases[] = {
      {"left by 100 px moves the view right by 2", {0, 0, -10}, {500, 500}, {400, 500}, {2, 0, -10}},
      {"up by 50 px moves the view down by 1", {0, 0, -10}, {500, 500}, {500, 550}, {0, -1, -10}},
      {"stops at the limit", {10, 0, -10}, {500, 500}, {400, 500}, {11, 0, -10}},
      {"outside the limit it only moves back", {12, 0, -10}, {500, 500}, {400, 500}, {12, 0, -10}},
      {"outside the limit it moves back inwards", {12, 0, -10}, {500, 500}, {550, 500}, {11, 0, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tf().setPosition(c.start);
    pel::dragView(cam(), tf(), c.from, c.to, bounds);
    EXPECT_NEAR(tf().position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(tf().position().y, c.expected.y, 1e-4f);
    EXPECT_EQ(tf().position().z, c.expected.z);
  }
}

TEST_F(ViewGesturesTest, APinchScalesByTheFingersDistanceAndKeepsTheMidpointsPointUnderThem) {
  tf().setPosition({1, 1, -10});
  const glm::vec2 a{400, 500}, b{600, 500};
  // Must be read before the pinch, because the conversion uses the camera as it is now.
  const glm::vec2 anchor = worldUnder((a + b) * 0.5f);
  // Twice as far apart, and the pair moved 50 px up.
  const glm::vec2 a2{300, 550}, b2{700, 550};
  pel::pinchView(cam(), tf(), a, b, a2, b2, bounds);
  // The distance grows from 200 to 400 px, so the size halves from 10 to 5.
  EXPECT_FLOAT_EQ(cam().orthographicSize, 5.0f);
  const glm::vec2 now = worldUnder((a2 + b2) * 0.5f);
  EXPECT_NEAR(now.x, anchor.x, 1e-4f);
  EXPECT_NEAR(now.y, anchor.y, 1e-4f);
  EXPECT_EQ(tf().position().z, -10.0f);
}

TEST_F(ViewGesturesTest, APinchStopsAtTheSizeBoundsAndIgnoresFingersOnOnePoint) {
  struct Case {
    const char* name;
    float start;
    glm::vec2 a, b, a2, b2;
    float expected;
  };
  // The unclamped sizes are 8 * 20 / 800 = 0.2 and 4 * 800 / 20 = 160. In the third case the old
  // distance is 0, so there is no ratio to scale by and the size must stay 4.
  const Case cases[] = {
      {"far apart stops at the smallest size", 8, {490, 500}, {510, 500}, {100, 500}, {900, 500}, 2},
      {"close together stops at the largest size", 4, {100, 500}, {900, 500}, {490, 500}, {510, 500}, 9},
      {"fingers on one point keep the size", 4, {500, 500}, {500, 500}, {300, 500}, {700, 500}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one camera, so both size and position are reset.
    cam().orthographicSize = c.start;
    tf().setPosition({0, 0, -10});
    pel::pinchView(cam(), tf(), c.a, c.b, c.a2, c.b2, bounds);
    EXPECT_FLOAT_EQ(cam().orthographicSize, c.expected);
  }
}

}  // namespace
}  // namespace view_test
