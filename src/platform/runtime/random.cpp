/*
 * Serves whole numbers from one generator shared by the process, unless scripted values are
 * queued; those are handed out first and leave the generator's state untouched.
 */
#include "platform/runtime/random.h"

#include <deque>
#include <random>

namespace pel::random {
namespace {
std::mt19937& generator() {
  static std::mt19937 g{std::random_device{}()};
  return g;
}
std::deque<int>& scripted() {
  static std::deque<int> values;
  return values;
}
}  // namespace

int range(int minInclusive, int maxExclusive) {
  if (!scripted().empty()) {
    int v = scripted().front();
    scripted().pop_front();
    return v;
  }
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(generator());
}

void seed(std::uint32_t s) { generator().seed(s); }
void script(std::vector<int> values) { scripted().insert(scripted().end(), values.begin(), values.end()); }
void clearScript() { scripted().clear(); }

}  // namespace pel::random
