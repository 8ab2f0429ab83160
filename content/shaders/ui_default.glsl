// UI: textured quads tinted by their vertex colour, alpha blended over what
// is drawn. Texts sample a white glyph atlas with coverage in alpha.
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
uniform sampler2D _MainTex;
#pragma vertex
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = pel_TexCoord;
  v_color = pel_Color;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}
#pragma fragment
in vec2 v_uv;
in vec4 v_color;
void main() {
  pel_FragColor = texture(_MainTex, v_uv) * v_color;
}
