/*
 * Makes repeatable numbers in two ways. Random advances a 64-bit state, so its results depend on
 * the order of calls; the noise functions hash lattice coordinates with a seed and keep no state,
 * so pixels can be computed in any order.
 */
#include "random.h"

#include <cmath>

namespace content {
namespace {

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double lattice(int32_t x, int32_t y, uint32_t seed) { return hash(x, y, seed) / 4294967295.0; }

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so the quotient cannot round up to 1.
double Random::unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

// `hi` must be greater than `lo`; equal bounds would make the divisor zero.
int Random::below(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo)); }

double valueNoise(double x, double y, uint32_t seed) {
  // Floor, not a plain cast, keeps the fraction in 0..1 below zero: -0.25 gives cell -1 and
  // fraction 0.75.
  const double fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double tx = fade(x - fx), ty = fade(y - fy);
  const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += valueNoise(x, y, seed + 101u * i) * amp;
    norm += amp;
    amp *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that brings the sum back to 0..1.
  return sum / norm;
}

}  // namespace content
