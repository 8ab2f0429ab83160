// Erase progress, opaque cover: the sums EraseProgress adds up into the
// scratched fraction of the whole mask (the mean of its red channel), exact,
// in one pass over the mask. The mask (W x H) is cut into 16 x 16 blocks,
// ceil(W / 16) = B across; the target holds a texel for each block, in bands
// of _BandRows block rows laid side by side (band k, the block rows from
// k x _BandRows, at x = k x B .. (k + 1) x B - 1), so that the work spreads
// over the renderer's tiles. The passes, each its own program:
//
//   pass 0  _MainTex is the mask. A block's texel holds the sum of its mask
//           texels, in steps of 1/255 (0..255 per mask texel, at most
//           65,280), as a 16-bit number in red (low byte) and green. With
//           _LineWeights = 1, blue (low byte) and alpha hold the block's line
//           sum the same way: the part of the picture's line weight
//           (_LineWeightTex, red, 0..255 per texel) that is scratched away,
//           where mask texel p adds round(w(p) x m(p) / 255) of its weight
//           w(p) (both as bytes), w(p) being the weight picture's texel
//           nearest to p's centre ((2p + 1) x weight size / (2 x mask size),
//           whole numbers); without lines blue and alpha are 0.
//   pass 1  the same target: the number of mask texels of each block that
//           count (all of them here) in red and green, and with
//           _LineWeights = 1 the block's whole line weight in blue and alpha
//           (the line sum of a mask scratched everywhere).
//
// Texels past the last block row hold 0. A fragment reads its block's 256
// mask texels (and the weights beside them) once; every sum is a whole
// number, so nothing is lost to rounding.
uniform highp sampler2D _MainTex;
uniform highp sampler2D _LineWeightTex;
uniform highp float _LineWeights;
uniform highp float _BandRows;

// Sums need full precision: integers default to mediump and samplers to
// lowp in fragment shaders, which drivers may run in 16 bits.
precision highp int;

const int kBlock = 16;

bool measuringLines() { return _LineWeights > 0.5; }

// Two sums of at most 16 bits: `low` in red and green, `high` in blue and alpha.
vec4 packPair(uint low, uint high) {
  return vec4(float(low & 255u), float(low >> 8u), float(high & 255u), float(high >> 8u)) / 255.0;
}

uint byteOf(float v) { return uint(round(v * 255.0)); }

// round(w x m / 255) for bytes w and m, as (t + (t >> 8)) >> 8 with
// t = w x m + 128, exact for every pair.
uint scratchedWeight(uint w, uint m) {
  uint t = w * m + 128u;
  return (t + (t >> 8u)) >> 8u;
}

// The weight texel nearest to the centre of mask texel p along one axis.
int weightTexel(int p, int maskSize, int weightSize) {
  return min(((2 * p + 1) * weightSize) / (2 * maskSize), weightSize - 1);
}

// The mask sum of the texels first .. last - 1: each row's float sum of at
// most 16 values k / 255, scaled back, rounds to its exact whole number.
uint maskSum(ivec2 first, ivec2 last) {
  uint sum = 0u;
  if (last - first == ivec2(kBlock)) {
    // A whole block: fixed bounds, which the compiler unrolls.
    for (int y = 0; y < kBlock; ++y) {
      float row = 0.0;
      for (int x = 0; x < kBlock; ++x) row += texelFetch(_MainTex, first + ivec2(x, y), 0).r;
      sum += byteOf(row);
    }
    return sum;
  }
  for (int y = first.y; y < last.y; ++y) {
    float row = 0.0;
    for (int x = first.x; x < last.x; ++x) row += texelFetch(_MainTex, ivec2(x, y), 0).r;
    sum += byteOf(row);
  }
  return sum;
}

// The mask sum and the line sum (x, y) of the texels first .. last - 1 of a
// mask of `size`, or with `whole` their count and their whole line weight.
uvec2 blockSums(ivec2 first, ivec2 last, ivec2 size, bool whole) {
  ivec2 weights = textureSize(_LineWeightTex, 0);
  uvec2 sum = uvec2(0u);
  if (weights == size && last - first == ivec2(kBlock)) {
    // A whole block of a mask the weights' size: fixed bounds, which the
    // compiler unrolls.
    for (int y = 0; y < kBlock; ++y)
      for (int x = 0; x < kBlock; ++x) {
        ivec2 p = first + ivec2(x, y);
        uint w = byteOf(texelFetch(_LineWeightTex, p, 0).r);
        uint m = whole ? 1u : byteOf(texelFetch(_MainTex, p, 0).r);
        sum += uvec2(m, whole ? w : scratchedWeight(w, m));
      }
  } else if (weights == size) {
    for (int y = first.y; y < last.y; ++y)
      for (int x = first.x; x < last.x; ++x) {
        uint w = byteOf(texelFetch(_LineWeightTex, ivec2(x, y), 0).r);
        uint m = whole ? 1u : byteOf(texelFetch(_MainTex, ivec2(x, y), 0).r);
        sum += uvec2(m, whole ? w : scratchedWeight(w, m));
      }
  } else {
    for (int y = first.y; y < last.y; ++y) {
      int qy = weightTexel(y, size.y, weights.y);
      for (int x = first.x; x < last.x; ++x) {
        uint w = byteOf(texelFetch(_LineWeightTex, ivec2(weightTexel(x, size.x, weights.x), qy), 0).r);
        uint m = whole ? 1u : byteOf(texelFetch(_MainTex, ivec2(x, y), 0).r);
        sum += uvec2(m, whole ? w : scratchedWeight(w, m));
      }
    }
  }
  return sum;
}

// The sums of the block whose sums go to texel `at`.
vec4 block(ivec2 at, bool whole) {
  ivec2 size = textureSize(_MainTex, 0);
  int wide = (size.x + kBlock - 1) / kBlock, band = at.x / wide;
  ivec2 first = ivec2(at.x - band * wide, band * int(_BandRows) + at.y) * kBlock;
  ivec2 last = min(first + kBlock, size);
  if (measuringLines()) {
    uvec2 sums = blockSums(first, last, size, whole);
    return packPair(sums.x, sums.y);
  }
  ivec2 count = max(last - first, ivec2(0));
  return packPair(whole ? uint(count.x * count.y) : maskSum(first, last), 0u);
}

#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = block(ivec2(gl_FragCoord.xy), false);
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = block(ivec2(gl_FragCoord.xy), true);
}
