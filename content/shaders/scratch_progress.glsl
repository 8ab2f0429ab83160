// Erase progress, opaque cover: the scratched fraction of the whole mask, the
// mean of its red channel, computed exactly by the passes EraseProgress
// draws, each pass its own program:
//
//   pass 0  _MainTex is the mask (W x H); the target is ceil(W / 8) x
//           ceil(H / 8). A texel (x, y) holds the sum of the mask's 8 x 8
//           block (x, y) in steps of 1/255 (0..255 per mask texel).
//   pass 1  _MainTex is a target of an earlier pass; each texel holds the sum
//           of its 8 x 8 block the same way.
//   pass 2  _MainTex is the last target, of at most 1024 texels (so this
//           pass's loop stays far below the drivers' loop limit); drawn over
//           the result pixel, red = (sum of all its texels) / (255 x
//           _TexelCount), _TexelCount being how many mask texels count (all
//           W x H of them here).
//   pass 3  the same straight from a mask of at most 1024 texels.
//
// Sums are whole numbers kept in the four 8-bit channels of an RGBA8 texel
// (red the lowest byte), so nothing is lost to rounding until the final
// division; the 32 bits hold masks of up to 16.8 million texels. Passes 0 and
// 1 read 64 texels per fragment.
uniform highp sampler2D _MainTex;
uniform highp float _TexelCount;

// Sums need full precision: integers default to mediump and samplers to
// lowp in fragment shaders, which drivers may run in 16 bits.
precision highp int;

const int kBlock = 8;

uint unpackSum(vec4 texel) {
  uvec4 b = uvec4(round(texel * 255.0));
  return b.r | (b.g << 8u) | (b.b << 16u) | (b.a << 24u);
}

vec4 packSum(uint v) {
  return vec4(float(v & 255u), float((v >> 8u) & 255u), float((v >> 16u) & 255u), float(v >> 24u)) / 255.0;
}

// Sum of the red channel (k / 255 values) over the texels first .. first +
// count - 1 that lie inside `size`: their float sum, scaled back, rounds to
// the exact whole-number sum (at most 64 texels).
uint redSum(ivec2 first, ivec2 count, ivec2 size) {
  ivec2 last = min(first + count, size);
  float sum = 0.0;
  for (int y = first.y; y < last.y; ++y)
    for (int x = first.x; x < last.x; ++x) sum += texelFetch(_MainTex, ivec2(x, y), 0).r;
  return uint(round(sum * 255.0));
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

// The same two sums over a whole texture of at most 1024 texels, added as
// whole numbers texel by texel (a float sum that long would lose steps).
uint wholeRedSum(ivec2 size) {
  uint sum = 0u;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) sum += uint(round(texelFetch(_MainTex, ivec2(x, y), 0).r * 255.0));
  return sum;
}

uint wholePackedSum(ivec2 size) {
  uint sum = 0u;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) sum += unpackSum(texelFetch(_MainTex, ivec2(x, y), 0));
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
  pel_FragColor = packSum(redSum(block, ivec2(kBlock), textureSize(_MainTex, 0)));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 block = ivec2(gl_FragCoord.xy) * kBlock;
  pel_FragColor = packSum(packedSum(block, ivec2(kBlock), textureSize(_MainTex, 0)));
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
  pel_FragColor = fraction(wholeRedSum(textureSize(_MainTex, 0)));
}
