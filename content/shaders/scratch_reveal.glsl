// Reveal: raises every mask pixel to at least _Level (0..1) in all channels,
// leaving pixels already above it as they are (blend op max).
uniform float _Level;

#pragma blend One One
#pragma blendop Max

#pragma vertex
void main() {
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
void main() {
  pel_FragColor = vec4(_Level);
}
