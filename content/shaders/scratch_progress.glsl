// Erase progress, opaque cover: the scratched fraction of the whole mask, the
// mean of its red channel, computed exactly by the chain of passes that
// EraseProgress draws, each pass its own program:
//
//   pass 0  _MainTex is the mask (W x H). The target is 2 * ceil(W / 4) wide
//           and ceil(H / 4) high. A texel (x, y) of its left half holds the
//           sum of the mask's 4 x 4 block (x, y) in steps of 1/255 (0..255
//           per mask texel); the matching texel of the right half holds how
//           many mask texels the block counts.
//   pass 1  _MainTex is a target of an earlier pass (two halves, w / 2 each);
//           each half's 4 x 4 blocks are summed the same way.
//   pass 2  _MainTex is the last target, of at most 1024 texels (so this
//           pass's loop stays far below the drivers' loop limit); drawn over
//           the result pixel, red = (sum of its left half) / (255 x sum of its
//           right half).
//
// Sums are whole numbers kept in the four 8-bit channels of an RGBA8 texel
// (red the lowest byte), so nothing is lost to rounding until the final
// division; the 32 bits hold masks of up to 16.8 million texels. Passes 0 and
// 1 read 16 texels per fragment.
uniform highp sampler2D _MainTex;

// Sums need full precision: integers default to mediump and samplers to
// lowp in fragment shaders, which drivers may run in 16 bits.
precision highp int;

const int kBlock = 4;

uint unpackSum(ivec2 p) {
  uvec4 b = uvec4(round(texelFetch(_MainTex, p, 0) * 255.0));
  return b.r | (b.g << 8u) | (b.b << 16u) | (b.a << 24u);
}

vec4 packSum(uint v) {
  uint b0 = v & 255u;
  uint b1 = (v >> 8u) & 255u;
  uint b2 = (v >> 16u) & 255u;
  uint b3 = v >> 24u;
  return vec4(float(b0), float(b1), float(b2), float(b3)) / 255.0;
}

// Mask texels of the 4 x 4 block starting at `first` that lie inside `size`.
uint blockCount(ivec2 first, ivec2 size) {
  ivec2 n = clamp(size - first, 0, kBlock);
  return uint(n.x * n.y);
}

// Sum of the 4 x 4 block `block` of the half of a packed level that starts
// at column `offset` and has `size` texels. The bytes are added channel by
// channel (each channel's float sum of at most 16 steps of 1/255 rounds back
// exactly) and carried into one whole number at the end.
uint sumBlock(ivec2 block, int offset, ivec2 size) {
  ivec2 first = block * kBlock;
  bool inside = first.x + kBlock <= size.x && first.y + kBlock <= size.y;
  vec4 bytes = vec4(0.0);
  for (int j = 0; j < kBlock; ++j)
    for (int i = 0; i < kBlock; ++i) {
      ivec2 p = first + ivec2(i, j);
      if (inside || (p.x < size.x && p.y < size.y)) bytes += texelFetch(_MainTex, ivec2(p.x + offset, p.y), 0);
    }
  uvec4 b = uvec4(round(bytes * 255.0));
  return b.r + (b.g << 8u) + (b.b << 16u) + (b.a << 24u);
}

#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  ivec2 size = textureSize(_MainTex, 0);
  int halfWidth = (size.x + kBlock - 1) / kBlock;
  if (texel.x >= halfWidth) {
    pel_FragColor = packSum(blockCount(ivec2(texel.x - halfWidth, texel.y) * kBlock, size));
    return;
  }
  // The mask's values are k / 255: their float sum, scaled back, rounds to
  // the exact whole-number sum.
  ivec2 first = texel * kBlock;
  bool inside = first.x + kBlock <= size.x && first.y + kBlock <= size.y;
  float sum = 0.0;
  for (int j = 0; j < kBlock; ++j)
    for (int i = 0; i < kBlock; ++i) {
      ivec2 p = first + ivec2(i, j);
      if (inside || (p.x < size.x && p.y < size.y)) sum += texelFetch(_MainTex, p, 0).r;
    }
  pel_FragColor = packSum(uint(round(sum * 255.0)));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  ivec2 inSize = textureSize(_MainTex, 0);
  ivec2 halfIn = ivec2(inSize.x / 2, inSize.y);
  int halfWidth = (halfIn.x + kBlock - 1) / kBlock;
  bool second = texel.x >= halfWidth;
  ivec2 block = ivec2(second ? texel.x - halfWidth : texel.x, texel.y);
  pel_FragColor = packSum(sumBlock(block, second ? halfIn.x : 0, halfIn));
}

#pragma pass
#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  int halfWidth = size.x / 2;
  uint sum = 0u;
  uint count = 0u;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < halfWidth; ++x) {
      sum += unpackSum(ivec2(x, y));
      count += unpackSum(ivec2(x + halfWidth, y));
    }
  float fraction = count == 0u ? 0.0 : float(sum) / (255.0 * float(count));
  pel_FragColor = vec4(fraction, fraction, fraction, 1.0);
}
