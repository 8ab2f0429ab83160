// Line art from a picture: the passes LineArtFilter draws, in this order.
// Passes 0 to 3 work at half the cover's size in each direction (_CoverSize
// is (cover width, cover height, work width, work height)) and read their
// source texel for texel; pass 4 draws the cover itself.
//
//   pass 0  _MainTex is the picture; _Crop is its window (x, y, w, h in
//           texture coordinates). Red = luminance of the window, the picture
//           over white where it is transparent, 4 x 4 samples a texel so a
//           large photo does not alias.
//   pass 1  Gaussian blur of red along _Direction (one texel step, x or y),
//           standard deviation _Sigma texels (at most 2.6).
//   pass 2  Edges: the Sobel gradient of red; where its magnitude (/ 4) is a
//           maximum along the gradient, red = 1 above _High, 0.5 above _Low,
//           else 0.
//   pass 3  Hysteresis-like: red = 1 for a strong edge; green = 1 for a
//           strong edge or a weak one with a strong edge within 2 texels.
//   pass 4  The cover, at full size: the dark sheet with its faint sheen; the
//           kept edges (green) thickened to fine silver lines of radius
//           0.55 _Radius, the strong ones (red) to bold, brighter lines of
//           radius _Radius (cover pixels), anti-aliased; all kept inside the
//           double border, which is drawn as on every card.
//   pass 5  The line weights of that cover for the progress measure: red
//           (and green, blue) = the coverage of its lines, bold or fine,
//           without the border; drawn at any size of the cover's shape.
uniform highp sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _Crop;
uniform highp vec4 _Direction;
uniform highp float _Sigma;
uniform highp float _High;
uniform highp float _Low;
uniform highp float _Radius;
uniform highp vec4 _CoverSize;

precision highp int;

vec4 fetch(ivec2 p) {
  ivec2 size = textureSize(_MainTex, 0);
  return texelFetch(_MainTex, clamp(p, ivec2(0), size - 1), 0);
}

// Signed distance to a rounded rectangle `inset` pixels inside the cover
// (passes 4 and 5).
float roundedRect(vec2 p, vec2 size, float inset, float radius) {
  vec2 q = abs(p - size * 0.5) - (size * 0.5 - vec2(inset)) + vec2(radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// The edges' coverage at pixel p of the cover: (bold, fine), each edge a
// disc around its work texel's centre, kept clear of the border (passes 4
// and 5).
vec2 lineCover(vec2 p, vec2 size) {
  float boldRadius = clamp(_Radius, 0.5, 3.5);
  float fineRadius = boldRadius * 0.55;
  vec2 perTexel = size / _CoverSize.zw;
  ivec2 q = ivec2(p / perTexel);
  float bold = 0.0, fine = 0.0;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) {
      ivec2 t = q + ivec2(x, y);
      vec2 e = fetch(t).rg;
      float reach = distance(p, (vec2(t) + 0.5) * perTexel);
      bold = max(bold, e.r * clamp(boldRadius + 0.5 - reach, 0.0, 1.0));
      fine = max(fine, e.g * clamp(fineRadius + 0.5 - reach, 0.0, 1.0));
    }
  // Lines stay clear of the border, fading out over a few pixels.
  float inside = clamp(-roundedRect(p, size, 50.0, 12.0) / 6.0, 0.0, 1.0);
  fine *= inside;
  bold *= inside;

  return vec2(bold, fine);
}

#pragma vertex
out vec2 uv;
void main() {
  uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
in vec2 uv;
void main() {
  // The footprint of this texel in the picture, sampled 4 x 4.
  vec2 footprint = _Crop.zw / _CoverSize.zw;
  vec2 centre = _Crop.xy + uv * _Crop.zw;
  float sum = 0.0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      vec4 c = texture(_MainTex, centre + footprint * (vec2(float(i), float(j)) - 1.5) / 4.0);
      vec3 overWhite = c.rgb * c.a + vec3(1.0 - c.a);
      sum += dot(overWhite, vec3(0.299, 0.587, 0.114));
    }
  pel_FragColor = vec4(sum / 16.0, 0.0, 0.0, 1.0);
}

#pragma pass
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }

#pragma fragment
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 step = ivec2(_Direction.xy);
  float sigma = clamp(_Sigma, 0.3, 2.6);
  int reach = int(ceil(sigma * 3.0));
  float total = 0.0, weight = 0.0;
  for (int k = -8; k <= 8; ++k) {
    if (k < -reach || k > reach) continue;
    float w = exp(-float(k * k) / (2.0 * sigma * sigma));
    total += w * fetch(p + step * k).r;
    weight += w;
  }
  pel_FragColor = vec4(total / weight, 0.0, 0.0, 1.0);
}

#pragma pass
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }

#pragma fragment
vec2 gradient(ivec2 p) {
  float a = fetch(p + ivec2(-1, 1)).r, b = fetch(p + ivec2(0, 1)).r, c = fetch(p + ivec2(1, 1)).r;
  float d = fetch(p + ivec2(-1, 0)).r, f = fetch(p + ivec2(1, 0)).r;
  float g = fetch(p + ivec2(-1, -1)).r, h = fetch(p + ivec2(0, -1)).r, i = fetch(p + ivec2(1, -1)).r;
  return vec2((c + 2.0 * f + i) - (a + 2.0 * d + g), (a + 2.0 * b + c) - (g + 2.0 * h + i)) / 4.0;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 here = gradient(p);
  float m = length(here);
  // The neighbours along the gradient, rounded to one of the eight.
  ivec2 along = m > 1e-6 ? ivec2(round(here / m * 1.4142)) : ivec2(0);
  bool peak = m >= length(gradient(p + along)) && m > length(gradient(p - along));
  float edge = !peak ? 0.0 : m > _High ? 1.0 : m > _Low ? 0.5 : 0.0;
  pel_FragColor = vec4(edge, 0.0, 0.0, 1.0);
}

#pragma pass
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }

#pragma fragment
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  float here = fetch(p).r;
  bool strong = here > 0.75;
  bool near = false;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) near = near || fetch(p + ivec2(x, y)).r > 0.75;
  bool kept = strong || (here > 0.25 && near);
  pel_FragColor = vec4(strong ? 1.0 : 0.0, kept ? 1.0 : 0.0, 0.0, 1.0);
}

#pragma pass
#pragma vertex
out vec2 uv;
void main() {
  uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
in vec2 uv;

float stroke(float distance, float width) { return clamp(width * 0.5 + 0.5 - abs(distance), 0.0, 1.0); }

vec3 silver(float fromTop, float level) {
  return level * vec3(0.95 + 0.03 * fromTop, 0.95, 1.0 - 0.03 * fromTop);
}

void main() {
  vec2 size = _CoverSize.xy;
  vec2 p = uv * size;
  float fromTop = 1.0 - uv.y;
  // A soft sheen from the upper left, as on a waxed card.
  float d = distance(p, vec2(size.x * 0.35, size.y * 0.75)) / length(size);
  float base = 0.045 + 0.05 * exp(-d * d * 6.0);
  vec3 colour = vec3(base, base, base * 1.06 + 0.004);

  vec2 lines = lineCover(p, size);
  float bold = lines.x, fine = lines.y;

  fine = max(fine, stroke(roundedRect(p, size, 26.0, 26.0), 2.6));
  fine = max(fine, stroke(roundedRect(p, size, 38.0, 18.0), 1.4));
  for (int k = 0; k < 4; ++k) {
    vec2 corner = vec2(k % 2 == 0 ? 32.0 : size.x - 32.0, k < 2 ? 32.0 : size.y - 32.0);
    fine = max(fine, clamp(3.5 + 0.5 - distance(p, corner), 0.0, 1.0));
  }
  colour = mix(colour, silver(fromTop, 0.80), fine);
  colour = mix(colour, silver(fromTop, 0.97), bold);
  pel_FragColor = vec4(colour, 1.0);
}

#pragma pass
#pragma vertex
out vec2 uv;
void main() {
  uv = pel_TexCoord;
  gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0);
}

#pragma fragment
in vec2 uv;
void main() {
  vec2 lines = lineCover(uv * _CoverSize.xy, _CoverSize.xy);
  float weight = max(lines.x, lines.y);
  pel_FragColor = vec4(weight, weight, weight, 1.0);
}
