// Blend state of a shader pass: whether and how a fragment is combined with
// the target pixel. With an 8-bit target every result is clamped to 0..1.
//
// The blend operation may come from a material's float property instead of
// a fixed value (opProperty): 0 add, 1 subtract, 2 reverse subtract, 3 min,
// 4 max, rounded to the nearest whole number; other values mean add. That is
// how one brush material switches between adding to and taking from a mask.
#pragma once

#include <string>

namespace pel {

enum class BlendFactor {
  Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
  DstColor, OneMinusDstColor, DstAlpha, OneMinusDstAlpha,
};

// Numbered as the float property values that select them.
enum class BlendOp { Add = 0, Subtract = 1, ReverseSubtract = 2, Min = 3, Max = 4 };

struct BlendState {
  bool enabled = false;
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
  BlendFactor srcAlpha = BlendFactor::One;
  BlendFactor dstAlpha = BlendFactor::Zero;
  BlendOp op = BlendOp::Add;
  // When not empty: the float property of the material that selects `op`.
  std::string opProperty;
};

// The operation a float property value selects (see above).
BlendOp blendOpFromValue(float value);

}  // namespace pel
