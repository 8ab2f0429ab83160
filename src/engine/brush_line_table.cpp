#include "engine/brush_line_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kLargestEntry = 16777215.0;  // 24 bits
// Directions of the half turn the roundness check integrates the picture in,
// and how far its integrals may lie from the table's: one texel at full
// strength, a line's edge moved by less than a texel. A round picture with a
// hard one-texel rim lies about half that from its average round each
// circle; a soft one a few hundredths; anything visibly not round, whole
// texels (an ellipse of 64 x 60 texels two, a picture off its centre tens).
constexpr int kCheckedDirections = 6;
constexpr double kRoundness = 1.0;

// The brush picture's strength as the GPU samples it: red and alpha filtered
// apart and multiplied (the brush shader's product), nothing outside.
class BrushSampler {
 public:
  BrushSampler(const std::vector<std::uint8_t>& rgba, int width, int height, pel::FilterMode filter,
               pel::WrapMode wrap)
      : width_(width), height_(height), bilinear_(filter == pel::FilterMode::Bilinear),
        repeat_(wrap == pel::WrapMode::Repeat), red_(rgba.size() / 4), alpha_(rgba.size() / 4) {
    for (std::size_t i = 0; i < red_.size(); ++i) {
      red_[i] = static_cast<float>(rgba[4 * i]) / 255.0f;
      alpha_[i] = static_cast<float>(rgba[4 * i + 3]) / 255.0f;
    }
  }

  // Strength at (x, y) texels from the picture's centre.
  double at(double x, double y) const {
    const double px = x + 0.5 * width_, py = y + 0.5 * height_;
    if (!(px >= 0.0 && py >= 0.0 && px <= width_ && py <= height_)) return 0.0;
    if (!bilinear_) {
      const int i = std::min(static_cast<int>(px), width_ - 1), j = std::min(static_cast<int>(py), height_ - 1);
      const std::size_t k = static_cast<std::size_t>(j) * width_ + i;
      return static_cast<double>(red_[k]) * alpha_[k];
    }
    const double fx = px - 0.5, fy = py - 0.5;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    const double tx = fx - x0, ty = fy - y0;
    const int i0 = wrapped(static_cast<int>(x0), width_), i1 = wrapped(static_cast<int>(x0) + 1, width_);
    const int j0 = wrapped(static_cast<int>(y0), height_), j1 = wrapped(static_cast<int>(y0) + 1, height_);
    const auto filtered = [&](const std::vector<float>& v) {
      const auto texel = [&](int i, int j) { return static_cast<double>(v[static_cast<std::size_t>(j) * width_ + i]); };
      const double bottom = texel(i0, j0) + (texel(i1, j0) - texel(i0, j0)) * tx;
      const double top = texel(i0, j1) + (texel(i1, j1) - texel(i0, j1)) * tx;
      return bottom + (top - bottom) * ty;
    };
    return filtered(red_) * filtered(alpha_);
  }

 private:
  int wrapped(int i, int n) const {
    if (repeat_) return ((i % n) + n) % n;
    return std::clamp(i, 0, n - 1);
  }

  int width_, height_;
  bool bilinear_, repeat_;
  std::vector<float> red_, alpha_;
};

}  // namespace

std::optional<BrushLineTable> BrushLineTable::build(const std::vector<std::uint8_t>& rgba, int width, int height,
                                                    pel::FilterMode filter, pel::WrapMode wrap) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return std::nullopt;
  const BrushSampler brush(rgba, width, height, filter, wrap);
  const int m = kSamples, along = 2 * kSamples - 1;
  const double radius = 0.5 * std::hypot(static_cast<double>(width), static_cast<double>(height));
  const double spacing = radius / (m - 1);
  // Steps of at most a quarter texel between the brush's samples.
  const int steps = std::max(2, static_cast<int>(std::ceil(4.0 * spacing)));
  const double step = spacing / steps;

  // The strength round each circle, one circle per entry, samples half a
  // texel apart on it.
  const int angles = std::clamp(static_cast<int>(std::ceil(4.0 * std::numbers::pi * radius)), 64, 4096);
  std::vector<double> profile(static_cast<std::size_t>(m), 0.0);
  for (int i = 0; i < m; ++i) {
    const double r = i * spacing;
    double sum = 0.0;
    for (int a = 0; a < angles; ++a) {
      const double angle = 2.0 * std::numbers::pi * a / angles;
      sum += brush.at(r * std::cos(angle), r * std::sin(angle));
    }
    profile[static_cast<std::size_t>(i)] = sum / angles;
  }
  const auto round = [&](double x, double w) {
    const double r = std::sqrt(x * x + w * w) / spacing;
    if (r >= m - 1) return 0.0;
    const auto i = static_cast<std::size_t>(r);
    return profile[i] + (profile[i + 1] - profile[i]) * (r - static_cast<double>(i));
  };

  // Running integrals of a strength along s, at the table's entries.
  const auto integrate = [&](const auto& strength, double* row) {
    double sum = 0.0, previous = strength(-radius);
    row[0] = 0.0;
    for (int j = 1; j < along; ++j) {
      for (int i = 1; i <= steps; ++i) {
        const double next = strength(-radius + (j - 1) * spacing + i * step);
        sum += 0.5 * (previous + next) * step;
        previous = next;
      }
      row[j] = sum;
    }
  };
  std::vector<double> integrals(static_cast<std::size_t>(m) * along);
  for (int k = 0; k < m; ++k)
    integrate([&](double s) { return round(s, k * spacing); }, &integrals[static_cast<std::size_t>(k) * along]);

  // Round: the picture's own integrals in a set of directions, a row about
  // every texel across, stay within kRoundness of the table's.
  std::vector<double> row(static_cast<std::size_t>(along));
  const int every = std::max(1, static_cast<int>(std::lround(1.0 / spacing)));
  double worst = 0.0;
  for (int d = 0; d < kCheckedDirections; ++d) {
    const double angle = std::numbers::pi * d / kCheckedDirections;
    const double dx = std::cos(angle), dy = std::sin(angle);
    for (int k = -(m - 1); k < m; k += every) {
      const double w = k * spacing;
      integrate([&](double s) { return brush.at(s * dx - w * dy, s * dy + w * dx); }, row.data());
      const double* table = &integrals[static_cast<std::size_t>(std::abs(k)) * along];
      for (int j = 0; j < along; ++j) worst = std::max(worst, std::abs(row[static_cast<std::size_t>(j)] - table[j]));
    }
  }
  if (worst > kRoundness) return std::nullopt;

  double largest = 0.0;
  for (double v : integrals) largest = std::max(largest, v);
  BrushLineTable table;
  table.spacing = static_cast<float>(spacing);
  table.radius = static_cast<float>(radius);
  std::size_t last = 0;
  for (std::size_t i = 0; i < profile.size(); ++i)
    if (profile[i] > 0.0) last = i;
  table.reach = static_cast<float>(std::min(radius, static_cast<double>(last + 1) * spacing));
  table.valueScale = static_cast<float>(largest / kLargestEntry);
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(along) * m * 4, 255);
  for (std::size_t i = 0; i < integrals.size(); ++i) {
    const auto entry = largest > 0.0 ? static_cast<std::uint32_t>(std::lround(integrals[i] / largest * kLargestEntry)) : 0u;
    texels[4 * i] = static_cast<std::uint8_t>(entry & 255u);
    texels[4 * i + 1] = static_cast<std::uint8_t>((entry >> 8) & 255u);
    texels[4 * i + 2] = static_cast<std::uint8_t>(entry >> 16);
  }
  table.texture = pel::ReadableTexture::create(along, m);
  table.texture->setFilterMode(pel::FilterMode::Point);
  table.texture->setWrapMode(pel::WrapMode::Clamp);
  if (table.texture->setRgba8(texels)) table.texture->apply(true);
  return table;
}
