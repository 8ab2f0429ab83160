// Erase progress, cover with transparent areas: the scratched fraction of the
// part of the mask that lies under the cover picture (_SourceTex). A mask
// texel counts when the cover's alpha at its centre is at least kCoverAlpha
// (0.33, the manager's default cut-off); transparent areas are left out of
// both the scratched sum and the count. Computed exactly by the passes that
// EraseProgress draws, each pass its own program (passes 0 to 3 as in
// scratch_progress.glsl, counting only covered texels):
//
//   pass 0  _MainTex is the mask (W x H); the target is ceil(W / 8) x
//           ceil(H / 8). A texel (x, y) holds the sum of the covered texels
//           of the mask's 8 x 8 block (x, y) in steps of 1/255.
//   pass 1  _MainTex is a target of an earlier pass; each texel holds the sum
//           of its 8 x 8 block the same way.
//   pass 2  _MainTex is the last target, of at most 1024 texels; drawn over
//           the result pixel, red = (sum of all its texels) / (255 x
//           _TexelCount), _TexelCount being how many mask texels are covered;
//           0 when none is.
//   pass 3  the same straight from a mask of at most 1024 texels.
// The count depends only on the cover and the mask's size; EraseProgress
// finds it once with
//   pass 4  as pass 0, each texel the number of covered texels of its block;
//   pass 5  drawn over a 2 x 1 target: pixel 0 the sum of all texels of the
//           last target (of at most 1024 texels), as a packed whole number;
//   pass 6  pixel 0 the number of covered texels of a mask of at most 1024
//           texels, packed, straight from the mask.
//
// With _LineWeights = 1 the passes also measure the picture's lines exactly
// as scratch_progress.glsl describes (right halves of twice as wide targets,
// the line share in green and blue, the whole line weight in pixel 1 of the
// counts); the line weight does not depend on the cover's alpha.
//
// Sums are whole numbers kept in the four 8-bit channels of an RGBA8 texel
// (red the lowest byte), so nothing is lost to rounding until the final
// division; the 32 bits hold masks of up to 16.8 million texels. Passes 0, 1
// and 4 read at most 128 texels per fragment (and the weights beside them).
uniform highp sampler2D _MainTex;
uniform highp sampler2D _SourceTex;
uniform highp sampler2D _LineWeightTex;
uniform highp float _TexelCount;
uniform highp float _LineWeights;
uniform highp float _LineWeightTotal;

// Sums need full precision: integers default to mediump and samplers to
// lowp in fragment shaders, which drivers may run in 16 bits.
precision highp int;

const int kBlock = 8;
const float kCoverAlpha = 0.33;

uint unpackSum(vec4 texel) {
  uvec4 b = uvec4(round(texel * 255.0));
  return b.r | (b.g << 8u) | (b.b << 16u) | (b.a << 24u);
}

vec4 packSum(uint v) {
  return vec4(float(v & 255u), float((v >> 8u) & 255u), float((v >> 16u) & 255u), float(v >> 24u)) / 255.0;
}

bool measuringLines() { return _LineWeights > 0.5; }

// How many blocks cover n texels.
int blocksOf(int n) { return (n + kBlock - 1) / kBlock; }

// The line weight (0..255) of mask texel p of a mask of `size`, read from a
// weight picture of `weights` texels (the same texel when the sizes agree).
uint lineWeight(ivec2 p, ivec2 size, ivec2 weights) {
  ivec2 q = weights == size ? p : min(((2 * p + 1) * weights) / (2 * size), weights - 1);
  return uint(round(texelFetch(_LineWeightTex, q, 0).r * 255.0));
}

// The line weight scratched away over the mask texels first .. first +
// count - 1 inside `size` (all of it with `whole`): round(w x m / 255) of
// each, as (t + (t >> 8)) >> 8 with t = w x m + 128, exact for bytes.
uint lineSum(ivec2 first, ivec2 count, ivec2 size, bool whole) {
  ivec2 last = min(first + count, size);
  ivec2 weights = textureSize(_LineWeightTex, 0);
  uint sum = 0u;
  for (int y = first.y; y < last.y; ++y)
    for (int x = first.x; x < last.x; ++x) {
      uint w = lineWeight(ivec2(x, y), size, weights);
      if (whole) {
        sum += w;
        continue;
      }
      uint t = w * uint(round(texelFetch(_MainTex, ivec2(x, y), 0).r * 255.0)) + 128u;
      sum += (t + (t >> 8u)) >> 8u;
    }
  return sum;
}

// Sum of the packed sums over the texels first .. first + count - 1 inside
// `size`: the bytes are added channel by channel (each channel's float sum of
// at most 64 steps of 1/255 rounds back exactly) and carried into one whole
// number at the end.
uint packedSum(ivec2 first, ivec2 count, ivec2 size) {
  ivec2 last = min(first + count, size);
  vec4 bytes = vec4(0.0);
  for (int y = first.y; y < last.y; ++y)
    for (int x = first.x; x < last.x; ++x) bytes += texelFetch(_MainTex, ivec2(x, y), 0);
  uvec4 b = uvec4(round(bytes * 255.0));
  return b.r + (b.g << 8u) + (b.b << 16u) + (b.a << 24u);
}

// The sum of the packed sums over columns from .. to.x - 1 of a texture of
// at most 1024 texels (per half), added as whole numbers texel by texel (a
// float sum that long would lose steps).
uint wholePackedSum(int from, ivec2 to) {
  uint sum = 0u;
  for (int y = 0; y < to.y; ++y)
    for (int x = from; x < to.x; ++x) sum += unpackSum(texelFetch(_MainTex, ivec2(x, y), 0));
  return sum;
}

float share(uint sum, float total) { return total <= 0.0 ? 0.0 : clamp(float(sum) / total, 0.0, 1.0); }

// The result pixel: red the scratched fraction, green and blue the line share.
vec4 result(uint sum, uint lines) {
  float f = share(sum, 255.0 * _TexelCount);
  if (!measuringLines()) return vec4(f, f, f, 1.0);
  uint l = uint(round(share(lines, _LineWeightTotal) * 65535.0));
  return vec4(f, float(l >> 8u) / 255.0, float(l & 255u) / 255.0, 1.0);
}

// Whether the mask texel `p` of a mask of `size` lies under the cover.
bool covered(ivec2 p, ivec2 size) {
  vec2 uv = (vec2(p) + 0.5) / vec2(size);
  return textureLod(_SourceTex, uv, 0.0).a >= kCoverAlpha;
}

// Sum of the covered mask texels' red channel (k / 255 values), or their
// number, over first .. first + count - 1 inside the mask: a float sum of at
// most 64 such values, scaled back, rounds to the exact whole number.
uint coveredSum(ivec2 first, ivec2 count, ivec2 size, bool counting) {
  ivec2 last = min(first + count, size);
  float sum = 0.0;
  for (int y = first.y; y < last.y; ++y)
    for (int x = first.x; x < last.x; ++x)
      if (covered(ivec2(x, y), size)) sum += counting ? 1.0 : texelFetch(_MainTex, ivec2(x, y), 0).r;
  return uint(round(counting ? sum : sum * 255.0));
}

uint wholeCoveredSum(ivec2 size, bool counting) {
  uint sum = 0u;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      if (covered(ivec2(x, y), size))
        sum += counting ? 1u : uint(round(texelFetch(_MainTex, ivec2(x, y), 0).r * 255.0));
  return sum;
}

// A first-level texel: the block's covered mask sum (left half) or line sum
// (right half); with `counting`, the block's covered texels or whole weight.
vec4 firstLevel(ivec2 cell, bool counting) {
  ivec2 size = textureSize(_MainTex, 0);
  int split = blocksOf(size.x);
  if (measuringLines() && cell.x >= split)
    return packSum(lineSum(ivec2(cell.x - split, cell.y) * kBlock, ivec2(kBlock), size, counting));
  return packSum(coveredSum(cell * kBlock, ivec2(kBlock), size, counting));
}

#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = firstLevel(ivec2(gl_FragCoord.xy), false);
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  ivec2 cell = ivec2(gl_FragCoord.xy);
  if (!measuringLines()) {
    pel_FragColor = packSum(packedSum(cell * kBlock, ivec2(kBlock), size));
    return;
  }
  int from = size.x / 2;
  int split = blocksOf(from);
  bool right = cell.x >= split;
  ivec2 first = ivec2((right ? cell.x - split : cell.x) * kBlock + (right ? from : 0), cell.y * kBlock);
  pel_FragColor = packSum(packedSum(first, ivec2(kBlock), ivec2(right ? size.x : from, size.y)));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  if (!measuringLines()) {
    pel_FragColor = result(wholePackedSum(0, size), 0u);
    return;
  }
  int from = size.x / 2;
  pel_FragColor = result(wholePackedSum(0, ivec2(from, size.y)), wholePackedSum(from, size));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  pel_FragColor = result(wholeCoveredSum(size, false), measuringLines() ? lineSum(ivec2(0), size, size, false) : 0u);
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = firstLevel(ivec2(gl_FragCoord.xy), true);
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  int from = measuringLines() ? size.x / 2 : size.x;
  if (int(gl_FragCoord.x) == 0)
    pel_FragColor = packSum(wholePackedSum(0, ivec2(from, size.y)));
  else
    pel_FragColor = packSum(measuringLines() ? wholePackedSum(from, size) : 0u);
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  if (int(gl_FragCoord.x) == 0)
    pel_FragColor = packSum(wholeCoveredSum(size, true));
  else
    pel_FragColor = packSum(measuringLines() ? lineSum(ivec2(0), size, size, true) : 0u);
}
