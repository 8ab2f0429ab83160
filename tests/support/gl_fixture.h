// Tests on the real headless GLES context.
//
// One headless context (128 x 128 screen) is shared by every test of the
// program; it is made on first use. GlTest makes it current before each test,
// fails the test when it could not be made, clears the screen to (0, 0, 0, 0),
// and leaves the screen as the active read-back target and the screen size
// at 128 x 128. The helpers read
// a render target's pixels back as 8-bit RGBA, bottom row first.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/headless_context.h"
#include "platform/render/render_target.h"

namespace pel::test {

constexpr int kGlScreenSize = 128;

// The shared context, created on first use.
HeadlessContext& glContext();

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every pixel of `target` (the screen when null), bottom row first.
  static std::vector<glm::u8vec4> readPixels(const std::shared_ptr<RenderTarget>& target);
  // One pixel of `target` (the screen when null).
  static glm::u8vec4 pixel(const std::shared_ptr<RenderTarget>& target, int x, int y);
};

}  // namespace pel::test
