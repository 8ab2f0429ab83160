// Deterministic pseudo-random numbers for the content pictures: a fixed
// integer generator (SplitMix64) started from an explicit seed, and value
// noise built on an integer hash. The same seed and arguments always give
// the same numbers, on every run.
#pragma once

#include <cstdint>

namespace content {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // Uniform in [0, 1).
  double unit();
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // Uniform whole number in [lo, hi).
  int below(int lo, int hi);

 private:
  uint64_t state_;
};

// Smooth value noise in 0..1 on an integer lattice of period 1.
double valueNoise(double x, double y, uint32_t seed);
// Sum of `octaves` noise layers, each twice as fine and half as strong; 0..1.
double fractalNoise(double x, double y, int octaves, uint32_t seed);

}  // namespace content
