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
//   pass 5  drawn over the result pixel: the sum of all texels of the last
//           target (of at most 1024 texels), as a packed whole number;
//   pass 6  the number of covered texels of a mask of at most 1024 texels,
//           packed, straight from the mask.
//
// Sums are whole numbers kept in the four 8-bit channels of an RGBA8 texel
// (red the lowest byte), so nothing is lost to rounding until the final
// division; the 32 bits hold masks of up to 16.8 million texels. Passes 0, 1
// and 4 read at most 128 texels per fragment.
uniform highp sampler2D _MainTex;
uniform highp sampler2D _SourceTex;
uniform highp float _TexelCount;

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

// Sum of the packed sums over the 8 x 8 block at `first` inside `size`: the
// bytes are added channel by channel (each channel's float sum of at most
// 64 steps of 1/255 rounds back exactly) and carried into one whole number.
uint packedSum(ivec2 first, ivec2 size) {
  ivec2 last = min(first + kBlock, size);
  vec4 bytes = vec4(0.0);
  for (int y = first.y; y < last.y; ++y)
    for (int x = first.x; x < last.x; ++x) bytes += texelFetch(_MainTex, ivec2(x, y), 0);
  uvec4 b = uvec4(round(bytes * 255.0));
  return b.r + (b.g << 8u) + (b.b << 16u) + (b.a << 24u);
}

// The same over a whole texture of at most 1024 texels, added as whole
// numbers texel by texel (a float sum that long would lose steps).
uint wholePackedSum(ivec2 size) {
  uint sum = 0u;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) sum += unpackSum(texelFetch(_MainTex, ivec2(x, y), 0));
  return sum;
}

uint wholeCoveredSum(ivec2 size, bool counting) {
  uint sum = 0u;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      if (covered(ivec2(x, y), size))
        sum += counting ? 1u : uint(round(texelFetch(_MainTex, ivec2(x, y), 0).r * 255.0));
  return sum;
}

vec4 fraction(uint sum) {
  float f = _TexelCount <= 0.0 ? 0.0 : float(sum) / (255.0 * _TexelCount);
  return vec4(f, f, f, 1.0);
}

#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 block = ivec2(gl_FragCoord.xy) * kBlock;
  pel_FragColor = packSum(coveredSum(block, ivec2(kBlock), textureSize(_MainTex, 0), false));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = packSum(packedSum(ivec2(gl_FragCoord.xy) * kBlock, textureSize(_MainTex, 0)));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = fraction(wholePackedSum(textureSize(_MainTex, 0)));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = fraction(wholeCoveredSum(textureSize(_MainTex, 0), false));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 block = ivec2(gl_FragCoord.xy) * kBlock;
  pel_FragColor = packSum(coveredSum(block, ivec2(kBlock), textureSize(_MainTex, 0), true));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = packSum(wholePackedSum(textureSize(_MainTex, 0)));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = packSum(wholeCoveredSum(textureSize(_MainTex, 0), true));
}
