// Erase progress, opaque cover: the scratched fraction of the whole mask, the
// mean of its red channel, computed exactly by a chain of passes that
// EraseProgress draws (selected by _ProgressStage):
//
//   0  _MainTex is the mask (W x H). The target is 2 * ceil(W / 4) wide and
//      ceil(H / 4) high. A texel (x, y) of its left half holds the sum of the
//      mask's 4 x 4 block (x, y) in steps of 1/255 (0..255 per mask texel);
//      the matching texel of the right half holds how many mask texels the
//      block counts.
//   1  _MainTex is a target of an earlier stage (two halves, w / 2 each);
//      each half's 4 x 4 blocks are summed the same way.
//   2  _MainTex is the last, 2 x 1 target (sum, count); red = sum / (255 count).
//
// Sums are whole numbers kept in the four 8-bit channels of an RGBA8 texel
// (red the lowest byte), so nothing is lost to rounding until the final
// division; the 32 bits hold masks of up to 16.8 million texels. Every stage
// reads at most 16 texels per fragment.
uniform sampler2D _MainTex;
uniform float _ProgressStage;

#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
// Sums need all 32 bits: integers default to mediump in fragment shaders,
// which drivers may run in 16 bits.
precision highp int;

const int kBlock = 4;

uint unpackSum(ivec2 p) {
  uvec4 b = uvec4(round(texelFetch(_MainTex, p, 0) * 255.0));
  return b.r | (b.g << 8) | (b.b << 16) | (b.a << 24);
}

vec4 packSum(uint v) {
  uint b0 = v & 255u;
  uint b1 = (v >> 8u) & 255u;
  uint b2 = (v >> 16u) & 255u;
  uint b3 = v >> 24u;
  return vec4(float(b0), float(b1), float(b2), float(b3)) / 255.0;
}

// Sum of the 4 x 4 block `block` of the half of a packed level that starts at
// column `offset` and has `size` texels.
uint sumBlock(ivec2 block, int offset, ivec2 size) {
  uint total = 0u;
  for (int j = 0; j < kBlock; ++j)
    for (int i = 0; i < kBlock; ++i) {
      ivec2 p = block * kBlock + ivec2(i, j);
      if (p.x < size.x && p.y < size.y) total += unpackSum(ivec2(p.x + offset, p.y));
    }
  return total;
}

// Sum of the mask values of the 4 x 4 mask block `block`, in 1/255 steps.
uint maskBlock(ivec2 block, ivec2 size) {
  uint total = 0u;
  for (int j = 0; j < kBlock; ++j)
    for (int i = 0; i < kBlock; ++i) {
      ivec2 p = block * kBlock + ivec2(i, j);
      if (p.x < size.x && p.y < size.y) total += uint(round(texelFetch(_MainTex, p, 0).r * 255.0));
    }
  return total;
}

void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  ivec2 inSize = textureSize(_MainTex, 0);
  int stage = int(_ProgressStage + 0.5);
  if (stage >= 2) {
    uint sum = unpackSum(ivec2(0, 0));
    uint count = unpackSum(ivec2(1, 0));
    float fraction = count == 0u ? 0.0 : float(sum) / (255.0 * float(count));
    pel_FragColor = vec4(fraction, fraction, fraction, 1.0);
    return;
  }
  if (stage == 0) {
    int halfWidth = (inSize.x + kBlock - 1) / kBlock;
    if (texel.x < halfWidth) {
      pel_FragColor = packSum(maskBlock(texel, inSize));
    } else {
      ivec2 first = ivec2(texel.x - halfWidth, texel.y) * kBlock;
      ivec2 n = clamp(inSize - first, 0, kBlock);
      pel_FragColor = packSum(uint(n.x * n.y));
    }
    return;
  }
  ivec2 halfIn = ivec2(inSize.x / 2, inSize.y);
  int halfWidth = (halfIn.x + kBlock - 1) / kBlock;
  bool second = texel.x >= halfWidth;
  ivec2 block = ivec2(second ? texel.x - halfWidth : texel.x, texel.y);
  pel_FragColor = packSum(sumBlock(block, second ? halfIn.x : 0, halfIn));
}
