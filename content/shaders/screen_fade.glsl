// The fade between screens: a copy of the earlier screen, its colours as they
// were, laid over the new screen with the opacity _Opacity.
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
uniform sampler2D _MainTex;
uniform float _Opacity;
#pragma vertex
out vec2 v_uv;
void main() {
  v_uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}
#pragma fragment
in vec2 v_uv;
void main() {
  pel_FragColor = vec4(texture(_MainTex, v_uv).rgb, _Opacity);
}
