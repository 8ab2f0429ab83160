// Shader files: the text format of content/shaders/*.glsl and its parsing.
//
// A file holds one or more passes of GLSL ES 3.00 code without a #version
// line. Marker lines split it:
//
//   #pragma blend One One              blend factors (src dst [srcAlpha dstAlpha]) or "off"
//   #pragma blendop [_BlendOpValue]    fixed op (Add, Subtract, ReverseSubtract, Min, Max)
//                                      or [float property] that selects it
//   uniform sampler2D _MainTex;        code before "#pragma vertex": shared by both stages
//   #pragma vertex                     the vertex stage of the current pass follows
//   #pragma fragment                   the fragment stage of the current pass follows
//   #pragma pass                       a further pass begins; its own state and code follow
//
// The code before the first pass's "#pragma vertex" is shared by every pass;
// blend lines belong to the pass they appear in (before any stage mark: the
// first pass).
// Each stage gets a header before its code:
//   vertex:   in vec3 pel_Position (location 0), in vec2 pel_TexCoord (1),
//             in vec4 pel_Color (2), uniform mat4 pel_MatrixMVP
//   fragment: out vec4 pel_FragColor
// plus "precision highp float;". "#line" directives keep the driver's line
// numbers equal to the file's. Blending is off unless a pass says otherwise.
#pragma once

#include <string>
#include <vector>

#include "platform/render/blend.h"

namespace pel {

struct ShaderPassSource {
  std::string vertex;    // complete vertex stage text
  std::string fragment;  // complete fragment stage text
  BlendState blend;
};

struct ShaderSource {
  std::vector<ShaderPassSource> passes;
  std::string error;  // empty when the text is well formed
};

ShaderSource parseShaderSource(const std::string& text);

}  // namespace pel
