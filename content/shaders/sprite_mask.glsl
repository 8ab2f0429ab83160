// Sprite masks: draws nothing visible (colour writes are off while a mask
// draws); a fragment survives, and so marks the stencil, only where the
// mask sprite's alpha is above the cut-off.
uniform sampler2D _MainTex;
uniform float _Cutoff;

#pragma vertex
out vec2 uv;
void main() {
  uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
in vec2 uv;
void main() {
  if (texture(_MainTex, uv).a <= _Cutoff) discard;
  pel_FragColor = vec4(1.0);
}
