// Full-target copy: the source texture stretched over the whole target,
// written unchanged (no blending).
uniform sampler2D _MainTex;

#pragma vertex
out vec2 uv;
void main() {
  uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
in vec2 uv;
void main() {
  pel_FragColor = texture(_MainTex, uv);
}
