// Scratch brush: brush stamps into the scratch mask.
// Brush pictures have straight (not premultiplied) alpha, as PNG stores
// them: a stamp's strength is red times alpha (so both a white picture with a
// soft alpha edge and an opaque grey picture stamp what they show); it is
// written to every channel. The generated brushes are white with the
// strength in alpha.
// _BlendOpValue picks the blend operation: 0 adds to the mask (scratching
// away), 2 takes off the mask (painting the cover back); the 8-bit mask
// clamps the result to 0..1.
//
// Pass 0: one stamp of the brush picture (_MainTex), times the vertex colour.
// Pass 1: a whole line of stamps of a round brush as one quad, from the
// brush's line table (_LineTex, laid out as engine/brush_line_table.h says;
// _LineTable = (entries along, entries across, integral per entry unit, 0)).
// Per vertex: the texture coordinate is the point's place in the table (s
// from -R and w, in entries), the colour the segment's constants: half a
// spacing and the length of the stamps less half a spacing, in entries, and
// 1 / spacing in texels.
uniform sampler2D _MainTex;
uniform float _BlendOpValue;
uniform highp sampler2D _LineTex;
uniform highp vec4 _LineTable;

#pragma blend One One
#pragma blendop [_BlendOpValue]

#pragma vertex
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
  v_uv = pel_TexCoord;
  v_color = pel_Color;
}

#pragma fragment
in vec2 v_uv;
in vec4 v_color;
void main() {
  vec4 brush = texture(_MainTex, v_uv);
  pel_FragColor = vec4(brush.r * brush.a) * v_color;
}

#pragma pass
#pragma blend One One
#pragma blendop [_BlendOpValue]

#pragma vertex
out vec2 v_place;
flat out vec4 v_segment;
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
  v_place = pel_TexCoord;
  v_segment = pel_Color;
}

#pragma fragment
precision highp int;
in vec2 v_place;
flat in vec4 v_segment;

float entry(ivec2 p) {
  uvec3 b = uvec3(round(texelFetch(_LineTex, p, 0).rgb * 255.0));
  return float(b.r | (b.g << 8u) | (b.b << 16u));
}

// The running integral at `place`, interpolated between its four nearest
// entries.
float running(vec2 place) {
  vec2 last = _LineTable.xy - 1.0;
  vec2 p = clamp(place, vec2(0.0), last);
  vec2 p0 = min(floor(p), last - 1.0);
  vec2 f = p - p0;
  ivec2 i = ivec2(p0);
  float a = entry(i), b = entry(i + ivec2(1, 0)), c = entry(i + ivec2(0, 1)), d = entry(i + ivec2(1, 1));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
  vec2 place = vec2(v_place.x, abs(v_place.y));
  float sum = running(place + vec2(v_segment.x, 0.0)) - running(place - vec2(v_segment.y, 0.0));
  pel_FragColor = vec4(max(sum, 0.0) * _LineTable.z * v_segment.z);
}
