// The headless context: its screen follows resizes, a bad size is a clean
// failure, and a second context comes and goes without disturbing the first.
#include <gtest/gtest.h>

#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/render/render_log.h"
#include "platform/render/screen_capture.h"
#include "platform/runtime/screen.h"
#include "support/gl_fixture.h"

namespace {

// Checks the headless context through its effects: a resize must reach both pel::screen and the
// pixels of the next capture, and a size of zero must give an object that is invalid. The tests
// share the context from glContext(), so one that makes another context current has to switch back
// before it ends.
class HeadlessContextTest : public pel::test::GlTest {};

TEST_F(HeadlessContextTest, ResizedHeadlessScreenSetsTheScreenSize) {
  ASSERT_TRUE(pel::test::glContext().resize(64, 32));
  EXPECT_EQ(pel::screen::width(), 64);
  EXPECT_EQ(pel::screen::height(), 32);
  pel::CommandList list;
  list.clearColor(glm::vec4(1));
  list.execute();
  auto shot = pel::readScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 64);
  // The last pixel of 64 x 32, which a clear still using a smaller viewport would miss.
  EXPECT_EQ(shot->getPixel(63, 31), glm::vec4(1));
}

TEST_F(HeadlessContextTest, HeadlessContextOfNoSizeIsInvalidWithAnErrorLine) {
  pel::LogCapture log;
  auto context = pel::HeadlessContext::create(0, 10);
  EXPECT_FALSE(context->valid());
  EXPECT_FALSE(context->makeCurrent());
  // One line in all: the failed makeCurrent adds no second one.
  EXPECT_EQ(log.errorCount(pel::render_log::kScreenSizeInvalid, "0 x 10"), 1);
}

TEST_F(HeadlessContextTest, SecondContextComesAndGoesWithoutDisturbingTheFirst) {
  auto target = pel::RenderTarget::create(2, 2);
  {
    auto second = pel::HeadlessContext::create(16, 16);
    ASSERT_TRUE(second->valid());
    EXPECT_EQ(pel::GraphicsContext::current(), second.get());
    EXPECT_FALSE(target->valid()) << "objects of the first context are not usable in the second";
    // The first context is made current before the second is destroyed at the end of this scope.
    ASSERT_TRUE(pel::test::glContext().makeCurrent());
  }
  EXPECT_EQ(pel::GraphicsContext::current(), &pel::test::glContext());
  EXPECT_TRUE(target->valid());
  pel::CommandList list;
  list.setRenderTarget(target);
  list.clearColor(glm::vec4(1));
  list.execute();
  EXPECT_EQ(pixel(target, 1, 1), glm::u8vec4(255));
}

}  // namespace
