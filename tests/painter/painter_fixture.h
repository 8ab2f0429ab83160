// A painter on a small screen built in code, on the shared headless GL
// context: a 400 x 400 screen, a main camera at z = -1 whose view is
// kViewUnits high (the stamp layer at z = -2 lies behind it), a picture of a
// size and place the test chooses (the origin unless told), a hard round brush, a plain cover, a
// UI canvas with a 100 x 100 button at the screen's bottom-left corner and a
// percent text. Each test has its own data and application data folders;
// input goes through the real input facade and UI hit test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "painter/mask_painter.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/readable_texture.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace painter_test {

inline constexpr int kScreen = 400;
inline constexpr float kViewUnits = 5.0f;  // 80 screen pixels per world unit
inline const glm::vec4 kPictureColour{1, 0.5f, 0, 1};
inline const glm::vec4 kCoverColour{0.1f, 0.1f, 0.3f, 1};

class PainterTest : public pel::test::GlTest {
 protected:
  PainterTest();
  ~PainterTest() override;
  void SetUp() override;
  void TearDown() override;

  // Builds the screen with a `type` painter ("obj_paintable" or
  // "paintable") over a picture of pictureWidth x pictureHeight pixels
  // (100 per unit) centred on the world point `pictureAt` and opens it (its
  // screen-open hooks run; no frame yet).
  void open(const std::string& type, int pictureWidth, int pictureHeight, glm::vec2 pictureAt = glm::vec2(0.0f));
  // Replaces the open screen by an empty one (the painter's objects go).
  void close();
  void frame(int count = 1);
  // One frame with finger 0 in `phase` at the world point (x, y).
  void touch(pel::TouchPhase phase, glm::vec2 world);
  void touchScreen(pel::TouchPhase phase, glm::vec2 screen);
  // A still finger: began, then `held` stationary frames, then ended, at `world`.
  void press(glm::vec2 world, int held);

  pel::MaskPainter& painter() const;
  // The screen point of a world point (z = 0).
  static glm::vec2 screenOf(glm::vec2 world);
  // The alpha of the working texture under a world point, 0..1.
  float maskAt(glm::vec2 world) const;
  // Number of children of "Boom" (lastSave and the stamps not yet destroyed).
  int boomChildren() const;
  // Whether the screen pixel over a world point shows the picture (else the cover).
  bool showsPicture(glm::vec2 world);
  // The decoded mask file (empty when missing or not a PNG) and its size.
  std::vector<std::uint8_t> maskFile(int& width, int& height) const;

  std::unique_ptr<pel::Engine> engine_;
  pel::test::TempDataFolder data_;
  pel::test::TempFolder appData_;
  pel::LogCapture log_;

 private:
  std::string previousAppData_;
  glm::vec2 pictureSize_{0.0f};
  glm::vec2 pictureAt_{0.0f};
};

std::shared_ptr<pel::Sprite> solidSprite(int width, int height, const glm::vec4& colour);

}  // namespace painter_test
