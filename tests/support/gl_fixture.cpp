/*
 * Gives rendering tests one headless GL context and a known starting state. SetUp restores the
 * screen size, makes the context current and clears the screen with no render target active. The
 * read helpers copy a target, or the screen when given null, into bytes that tests can compare.
 */
#include "support/gl_fixture.h"

#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/render/readable_texture.h"

namespace pel::test {

HeadlessContext& glContext() {
  // Made on first use and kept for the whole process, so changes one test makes to it reach the
  // next.
  static std::unique_ptr<HeadlessContext> context = HeadlessContext::create(kGlScreenSize, kGlScreenSize);
  return *context;
}

void GlTest::SetUp() {
  HeadlessContext& context = glContext();
  ASSERT_TRUE(context.valid()) << "the headless GLES context could not be made";
  if (context.drawableWidth() != kGlScreenSize || context.drawableHeight() != kGlScreenSize)
    context.resize(kGlScreenSize, kGlScreenSize);
  ASSERT_TRUE(context.makeCurrent());
  // Must come before the clear, which would otherwise land in a target left active.
  RenderTarget::setActive(nullptr);
  CommandList clearScreen("test screen");
  clearScreen.clearColor(glm::vec4(0.0f));
  clearScreen.execute();
}

void GlTest::TearDown() { RenderTarget::setActive(nullptr); }

std::vector<glm::u8vec4> GlTest::readPixels(const std::shared_ptr<RenderTarget>& target) {
  const int w = target ? target->width() : glContext().drawableWidth();
  const int h = target ? target->height() : glContext().drawableHeight();
  // Reading needs the target active, so the caller's one is remembered and put back even when the
  // read fails.
  const std::shared_ptr<RenderTarget> previous = RenderTarget::active();
  RenderTarget::setActive(target);
  std::shared_ptr<ReadableTexture> copy = ReadableTexture::create(w, h);
  const bool read = copy->readPixels(0, 0, w, h, 0, 0);
  RenderTarget::setActive(previous);
  if (!read) return {};
  const std::vector<std::uint8_t> bytes = copy->rgba8();
  std::vector<glm::u8vec4> pixels(bytes.size() / 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
  return pixels;
}

glm::u8vec4 GlTest::pixel(const std::shared_ptr<RenderTarget>& target, int x, int y) {
  const std::vector<glm::u8vec4> all = readPixels(target);
  const int w = target ? target->width() : glContext().drawableWidth();
  // Pixels are stored row by row: with a width of 8, (3, 2) is entry 19.
  const std::size_t at = static_cast<std::size_t>(y) * w + x;
  return at < all.size() ? all[at] : glm::u8vec4(0);
}

}  // namespace pel::test
