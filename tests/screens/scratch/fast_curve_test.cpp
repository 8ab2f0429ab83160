// A fast curve on the scratch screen, replayed from a recorded session: a
// finger goes once round a circle in eight frames, with one motion sample per
// frame and with eight samples per frame, and the state is saved. The saved
// mask holds a closed band along the finger's path (the chain of its samples)
// and nothing away from it: not the chords and spurs of a stroke that skips
// segments, and no hole in the band where the circle closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input/session.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/png.h"
#include "platform/storage/files.h"
#include "scratch_fixture.h"

namespace scratch_test {
namespace {

constexpr float kPi = 3.14159265f;

struct CurveCase {
  const char* name;
  int samplesPerFrame;
};
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

class FastCurveTest : public ScratchScreenTest, public ::testing::WithParamInterface<CurveCase> {
 protected:
  // The mask point (mask pixels) that a screen point shows.
  glm::vec2 maskPointUnder(glm::vec2 screen) {
    const glm::vec3 w = pel::Camera::main()->screenToWorldPoint(glm::vec3(screen, 0));
    const glm::vec3 centre = object("SpriteCard")->transform().position();
    const glm::vec2 size = card()->boundsSize;
    const auto& target = card()->RenderTarget;
    return {((w.x - centre.x) / size.x + 0.5f) * static_cast<float>(target->width()),
            ((w.y - centre.y) / size.y + 0.5f) * static_cast<float>(target->height())};
  }
  // Half the stamp's width in mask pixels.
  float stampRadius() {
    const auto brush = card()->Eraser->mainTexture();
    const float q = static_cast<float>(card()->RenderTargetQuality);
    return static_cast<float>(brush->width()) * card()->BrushScale.x * 0.5f / q;
  }
};

std::string at(glm::vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

TEST_P(FastCurveTest, TheSavedMaskHoldsAClosedBandAlongTheFingersPath) {
  open();
  const int perFrame = GetParam().samplesPerFrame;
  const glm::vec2 centre = cardPoint(0.5f, 0.5f);
  const float radius = 0.3f * (cardPoint(1.0f, 0.5f).x - cardPoint(0.0f, 0.5f).x);
  auto onCircle = [&](int step) {
    const float angle = 2.0f * kPi * static_cast<float>(step) / static_cast<float>(8 * perFrame);
    return centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
  };

  // The touch begins at angle 0 and comes back to it eight frames later.
  std::string text = "pelloria-session 2\ndt 0.0166667 touch 0 began " + at(onCircle(0)) + "\n";
  std::vector<glm::vec2> path{onCircle(0)};
  for (int f = 1; f <= 8; ++f) {
    text += "dt 0.0166667 touch 0 moved " + at(onCircle(f * perFrame));
    if (perFrame > 1) {
      text += " path " + std::to_string(perFrame);
      for (int i = 1; i <= perFrame; ++i) text += " " + at(onCircle((f - 1) * perFrame + i));
    }
    text += "\n";
    for (int i = 1; i <= perFrame; ++i) path.push_back(onCircle((f - 1) * perFrame + i));
  }
  text += "dt 0.0166667 touch 0 ended " + at(onCircle(0)) + "\n";
  pel::Session session;
  ASSERT_TRUE(pel::parseSession(text, session));
  pel::replaySession(*engine_, session);

  tap(kRows + "SaveButton");
  tap("Canvas/SavePanel/Window/OKButton");
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pel::files::readBytes(stateFile(), bytes));
  const auto saved = pel::png::decodeTexture(bytes);
  ASSERT_TRUE(saved);
  const int width = saved->width(), height = saved->height();
  const std::vector<std::uint8_t> rgba = saved->rgba8();

  std::vector<glm::vec2> maskPath;
  for (glm::vec2 p : path) maskPath.push_back(maskPointUnder(p));
  const float band = stampRadius();
  ASSERT_GT(band, 4.0f);
  int onPath = 0, missing = 0, stray = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float d = 1e9f;
      for (size_t i = 1; i < maskPath.size(); ++i) d = std::min(d, distanceToSegment(p, maskPath[i - 1], maskPath[i]));
      const int value = rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (d < 1.0f) {
        ++onPath;
        if (value < 200) ++missing;
      } else if (d > band + 2.0f && value != 0) {
        ++stray;
      }
    }
  EXPECT_GT(onPath, 100);
  EXPECT_EQ(missing, 0) << "mask pixels on the finger's path left covered (of " << onPath << ")";
  EXPECT_EQ(stray, 0) << "mask pixels scratched away from the finger's path";
  const glm::vec2 middle = maskPointUnder(centre);
  EXPECT_EQ(rgba[(static_cast<size_t>(middle.y) * width + static_cast<size_t>(middle.x)) * 4], 0)
      << "the circle's middle is scratched";
}

INSTANTIATE_TEST_SUITE_P(Curves, FastCurveTest,
                         ::testing::Values(CurveCase{"one_sample_per_frame", 1}, CurveCase{"eight_samples_per_frame", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scratch_test
