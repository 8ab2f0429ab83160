/*
 * Drives CameraZoom in a small scene through held keys, a slider event and direct button calls,
 * then reads the camera's orthographic size and position. The table tests open a scene for each
 * case, so no case starts from the zoom or position the previous one left. SetUp fixes the screen
 * size for all of them.
 */
#include "view/camera_zoom.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "view/view_log.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using pel::Key;

class CameraZoomTest : public ::testing::Test {
 protected:
  void SetUp() override { pel::screen::setSize(1080, 1920); }
  // Looked up on each call because a test opens several scenes in one world; a reference kept
  // across world.open() could belong to an earlier scene.
  pel::Camera& cam() { return *world.get<pel::Camera>("Cam"); }
  // Goes through CameraZoom rather than Camera, so it also works in the test whose object has no
  // Camera.
  glm::vec3 position() { return world.get<CameraZoom>("Cam")->transform().position(); }
  static pel::InputFrame keys(std::set<Key> held) {
    pel::InputFrame f;
    f.keysHeld = std::move(held);
    return f;
  }
  ViewWorld world;
};

TEST_F(CameraZoomTest, KeysZoomWithinThreeAndTwentyAndIWinsOverO) {
  struct Case {
    const char* name;
    float size;
    std::set<Key> held;
    float after;
  };
  const Case cases[] = {
      {"I zooms in", 10, {Key::I}, 9},
      {"I at 3 does nothing", 3, {Key::I}, 3},
      {"I at 3.5 steps to 2.5", 3.5f, {Key::I}, 2.5f},
      {"O zooms out", 10, {Key::O}, 11},
      {"O at 20 does nothing", 20, {Key::O}, 20},
      {"O at 19.5 steps to 20.5", 19.5f, {Key::O}, 20.5f},
      {"I and O act as I", 10, {Key::I, Key::O}, 9},
      {"I and O at 3 do nothing", 3, {Key::I, Key::O}, 3},
      {"no key", 10, {}, 10},
  };
  for (const Case& c : cases) {
    world.open({zoomCamera({0, 0, -10}, c.size)});
    world.frame(keys(c.held));
    EXPECT_FLOAT_EQ(cam().orthographicSize, c.after) << c.name;
  }
}

// The two axes are handled independently, so up and right both apply in one frame, but only one
// key per axis counts. The start at (40, 50) lies far outside the square that limits the arrow
// buttons.
TEST_F(CameraZoomTest, ArrowKeysPanOneUnitPerFrameWithoutBounds) {
  struct Case {
    const char* name;
    std::set<Key> held;
    glm::vec3 after;
  };
  const Case cases[] = {
      {"up", {Key::Up}, {40, 51, -10}},
      {"down", {Key::Down}, {40, 49, -10}},
      {"up wins over down", {Key::Up, Key::Down}, {40, 51, -10}},
      {"left", {Key::Left}, {39, 50, -10}},
      {"right", {Key::Right}, {41, 50, -10}},
      {"left wins over right", {Key::Left, Key::Right}, {39, 50, -10}},
      {"up and right at once", {Key::Up, Key::Right}, {41, 51, -10}},
  };
  for (const Case& c : cases) {
    world.open({zoomCamera({40, 50, -10}, 5)});
    world.frame(keys(c.held));
    EXPECT_EQ(position(), c.after) << c.name;
  }
  world.open({zoomCamera({0, 0, -10}, 10)});
  for (int i = 0; i < 3; ++i) world.frame(keys({Key::I, Key::Up}));
  EXPECT_FLOAT_EQ(cam().orthographicSize, 7.0f) << "a held key acts on every frame";
  EXPECT_EQ(position(), glm::vec3(0, 3, -10));
}

// Both ends are included: 3 gives 2 and 30 gives 29, while 2.9 and 30.1 leave the size at 10. The
// slider spans 0 to 40 so that these outside values reach changeScale without being clamped.
TEST_F(CameraZoomTest, TheZoomSliderSetsSizeMinusOneOnlyForThreeToThirty) {
  struct Case {
    float value;
    float size;
  };
  const Case cases[] = {{2.9f, 10}, {30.1f, 10}, {3.0f, 2}, {30.0f, 29}, {12.5f, 11.5f}};
  for (const Case& c : cases) {
    world.open({zoomCamera({0, 0, -10}, 10),
                node("Zoom", {component("Slider", {{"minValue", 0},
                                                   {"maxValue", 40},
                                                   {"onValueChanged", {{{"target", "/Cam"}, {"op", "changeScale"}}}}})})});
    world.get<pel::Slider>("Zoom")->setValue(c.value);
    EXPECT_FLOAT_EQ(cam().orthographicSize, c.size) << c.value;
  }
}

// Types 1 to 4 move up, down, right and left; 0 and 5 do nothing. A step is taken while the
// coordinate is still inside 11, so 10.5 becomes 11.5 but 11 stays. The other coordinates,
// including z, are kept.
TEST_F(CameraZoomTest, ArrowButtonsStepInsideTheSquareTestedBeforeTheStep) {
  struct Case {
    int type;
    glm::vec3 from, to;
  };
  const Case cases[] = {
      {1, {0, 11, -10}, {0, 11, -10}},     {1, {0, 10.5f, -10}, {0, 11.5f, -10}},
      {2, {0, -11, -10}, {0, -11, -10}},   {2, {3, -10.5f, -7}, {3, -11.5f, -7}},
      {3, {11, 0, -10}, {11, 0, -10}},     {3, {10, 4, -10}, {11, 4, -10}},
      {4, {-11, 0, -10}, {-11, 0, -10}},   {4, {0, 0, -10}, {-1, 0, -10}},
      {0, {0, 0, -10}, {0, 0, -10}},       {5, {0, 0, -10}, {0, 0, -10}},
  };
  for (const Case& c : cases) {
    world.open({zoomCamera(c.from, 5)});
    world.get<CameraZoom>("Cam")->onIdouBtn(c.type);
    EXPECT_EQ(position(), c.to) << "type " << c.type << " from " << c.from.x << ", " << c.from.y;
  }
}

TEST_F(CameraZoomTest, WithoutACameraItSaysSoAndStillPans) {
  // The capture must exist before the scene opens, since the error is expected from opening it.
  pel::LogCapture log;
  json lone = node("Cam", {component("CameraZoom")});
  world.open({lone});
  EXPECT_TRUE(log.hasError(pel::view_log::kZoomWithoutCamera));
  world.frame(keys({Key::I, Key::Up}));
  EXPECT_EQ(position(), glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace view_test
