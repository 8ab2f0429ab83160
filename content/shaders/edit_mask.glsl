// The mask painter's edit material: the sprite's texture times the vertex
// colour, laid over what is drawn with premultiplied blending.
//
// In the mask camera's target (cleared to transparent black) this keeps the
// mask's meaning: where nothing is drawn alpha stays 0, below any sprite
// mask's cut-off; a saved mask drawn back ("lastSave") gives exactly its own
// alpha; each brush stamp adds its alpha over what is there (a + d * (1 - a)),
// so the inside of a stamp lies above the cut-off and a finger held still
// fills its rim in over a few frames. Only alpha carries the mask; the
// colour channels are whatever the layers leave. Drawn on the screen (the
// cover) it is an ordinary sprite.
#pragma blend One OneMinusSrcAlpha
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
  vec4 colour = texture(_MainTex, uv) * tint;
  pel_FragColor = vec4(colour.rgb * colour.a, colour.a);
}
