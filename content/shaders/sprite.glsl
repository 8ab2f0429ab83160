// Sprites: the sprite's texture times the vertex colour, blended over what
// is already drawn by its alpha.
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
uniform sampler2D _MainTex;

#pragma vertex
out vec2 uv;
out vec4 tint;
void main() {
  uv = pel_TexCoord;
  tint = pel_Color;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
in vec2 uv;
in vec4 tint;
void main() {
  pel_FragColor = texture(_MainTex, uv) * tint;
}
