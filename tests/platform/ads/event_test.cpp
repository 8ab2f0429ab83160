// Events of ad objects: handlers whose owner is gone are skipped; a handler
// may drop the ad that raised the event.
#include "platform/ads/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace pel::ads {
namespace {

TEST(Event, SkipsTheHandlersOfAnOwnerThatIsGone) {
  Event<int> event;
  std::vector<int> heard;
  auto owner = std::make_optional<Lifetime>();
  event.subscribe(*owner, [&](int v) { heard.push_back(v); });
  event.subscribe([&](int v) { heard.push_back(-v); });
  event.raise(1);
  owner.reset();
  EXPECT_EQ(event.handlerCount(), 1u);
  event.raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1, -1, -2}));
}

TEST(Event, AHandlerMayReleaseTheObjectThatRaisedIt) {
  struct Holder {
    Event<> fired;
  };
  auto holder = std::make_unique<Holder>();
  int calls = 0;
  holder->fired.subscribe([&] { holder.reset(); });
  holder->fired.subscribe([&] { ++calls; });
  holder->fired.raise();
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pel::ads
