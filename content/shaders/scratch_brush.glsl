// Scratch brush: one stamp of the brush picture (_MainTex) into the scratch
// mask. Brush pictures have straight (not premultiplied) alpha, as PNG
// stores them: the stamp's strength is red times alpha (so both a white
// picture with a soft alpha edge and an opaque grey picture stamp what they
// show), times the vertex colour; it is written to every channel. The
// generated brushes are white with the strength in alpha.
// _BlendOpValue picks the blend operation: 0 adds the stamp to the mask
// (scratching away), 2 takes it off the mask (painting the cover back); the
// 8-bit mask clamps the result to 0..1.
uniform sampler2D _MainTex;
uniform float _BlendOpValue;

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
