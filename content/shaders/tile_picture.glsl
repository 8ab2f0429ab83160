// Tile picture: a saved scratch state as the gallery shows it, small. The
// cover (_MainTex) lies over the pattern (_PatternTex) wherever the mask
// (_MaskTex, red) has not scratched it away, as the scratch screen draws
// them; each target pixel averages four samples spread over the source
// pixels it covers (_SourceStep: one target pixel in the sources' unit
// square), so thin lines keep their weight when the picture shrinks.
// Opaque output.
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform sampler2D _PatternTex;
uniform vec4 _SourceStep;

#pragma vertex
out vec2 v_uv;
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
  v_uv = pel_TexCoord;
}

#pragma fragment
in vec2 v_uv;

vec3 shown(vec2 uv) {
  vec4 cover = texture(_MainTex, uv);
  float kept = cover.a * (1.0 - clamp(texture(_MaskTex, uv).r, 0.0, 1.0));
  return mix(texture(_PatternTex, uv).rgb, cover.rgb, kept);
}

void main() {
  vec2 d = _SourceStep.xy * 0.25;
  vec3 sum = shown(v_uv + vec2(-d.x, -d.y)) + shown(v_uv + vec2(d.x, -d.y)) + shown(v_uv + vec2(-d.x, d.y)) +
             shown(v_uv + d);
  pel_FragColor = vec4(sum * 0.25, 1.0);
}
