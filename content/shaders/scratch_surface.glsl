// Scratch surface: draws the cover picture (_MainTex) through the scratch
// mask (_MaskTex, value in the red channel): mask 0 shows the picture, mask 1
// hides it so that whatever lies beneath shows through. Alpha blended.
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;

#pragma blend SrcAlpha OneMinusSrcAlpha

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
  vec4 color = texture(_MainTex, v_uv) * v_color;
  float scratched = texture(_MaskTex, v_uv).r;
  color.a *= 1.0 - clamp(scratched, 0.0, 1.0);
  pel_FragColor = color;
}
