// The shared random generator for whole numbers in a range.
//
// The app never seeds it (it starts from the system's entropy); tests seed it
// or script the next draws, which then come out in order before the
// generator is used again.
#pragma once

#include <cstdint>
#include <vector>

namespace pel::random {

// A whole number with minInclusive <= n < maxExclusive (minInclusive when the
// range is empty). A scripted value is returned as it is.
int range(int minInclusive, int maxExclusive);
void seed(std::uint32_t seed);
// Queues values for the next draws.
void script(std::vector<int> values);
void clearScript();

}  // namespace pel::random
