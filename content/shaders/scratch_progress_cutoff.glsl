// Erase progress, cover with transparent areas: the sums EraseProgress adds
// up into the scratched fraction of the part of the mask that lies under the
// cover picture (_SourceTex), exact, in one pass over the mask. A mask texel
// counts when the cover's alpha at its centre is at least kCoverAlpha (0.33,
// the manager's default cut-off); transparent areas are left out of both the
// scratched sum and the count. The blocks, the target's layout and the
// packing are those of scratch_progress.glsl. The passes, each its own
// program:
//
//   pass 0  _MainTex is the mask. A block's texel holds the sum of its
//           covered texels, in steps of 1/255, in red (low byte) and green;
//           with _LineWeights = 1 the block's line sum in blue and alpha,
//           exactly as scratch_progress.glsl describes (the line weight does
//           not depend on the cover's alpha).
//   pass 1  the same target: the number of covered texels of each block in
//           red and green, and with _LineWeights = 1 the block's whole line
//           weight in blue and alpha.
uniform highp sampler2D _MainTex;
uniform highp sampler2D _SourceTex;
uniform highp sampler2D _LineWeightTex;
uniform highp float _LineWeights;
uniform highp float _BandRows;

// Sums need full precision: integers default to mediump and samplers to
// lowp in fragment shaders, which drivers may run in 16 bits.
precision highp int;

const int kBlock = 16;
const float kCoverAlpha = 0.33;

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

// Whether the mask texel `p` of a mask of `size` lies under the cover.
bool covered(ivec2 p, ivec2 size) {
  vec2 uv = (vec2(p) + 0.5) / vec2(size);
  return textureLod(_SourceTex, uv, 0.0).a >= kCoverAlpha;
}

// Adds mask texel p of a mask of `size` to the covered mask sum and the line
// sum (x, y), or with `whole` to the covered count and the whole line weight;
// qy is the weight row of p's row.
void add(inout uvec2 sum, ivec2 p, ivec2 size, ivec2 weights, int qy, bool whole) {
  uint m = whole ? 1u : byteOf(texelFetch(_MainTex, p, 0).r);
  if (covered(p, size)) sum.x += m;
  if (measuringLines()) {
    uint w = byteOf(texelFetch(_LineWeightTex, ivec2(weightTexel(p.x, size.x, weights.x), qy), 0).r);
    sum.y += whole ? w : scratchedWeight(w, m);
  }
}

// The sums of the texels first .. last - 1 of a mask of `size`.
uvec2 blockSums(ivec2 first, ivec2 last, ivec2 size, bool whole) {
  ivec2 weights = measuringLines() ? textureSize(_LineWeightTex, 0) : size;
  uvec2 sum = uvec2(0u);
  if (last - first == ivec2(kBlock)) {
    // A whole block: fixed bounds, which the compiler unrolls.
    for (int y = 0; y < kBlock; ++y) {
      int qy = weightTexel(first.y + y, size.y, weights.y);
      for (int x = 0; x < kBlock; ++x) add(sum, first + ivec2(x, y), size, weights, qy, whole);
    }
    return sum;
  }
  for (int y = first.y; y < last.y; ++y) {
    int qy = weightTexel(y, size.y, weights.y);
    for (int x = first.x; x < last.x; ++x) add(sum, ivec2(x, y), size, weights, qy, whole);
  }
  return sum;
}

// The sums of the block whose sums go to texel `at`.
vec4 block(ivec2 at, bool whole) {
  ivec2 size = textureSize(_MainTex, 0);
  int wide = (size.x + kBlock - 1) / kBlock, band = at.x / wide;
  ivec2 first = ivec2(at.x - band * wide, band * int(_BandRows) + at.y) * kBlock;
  uvec2 sums = blockSums(first, min(first + kBlock, size), size, whole);
  return packPair(sums.x, sums.y);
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
