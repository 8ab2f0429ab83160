/*
 * Builds reference masks on the CPU for the line tests. A line is first turned into a list of
 * weighted stamps, either single ones at their centres or thin slices spread between them. The
 * stamp summing then samples the brush at the mask pixels under each stamp and adds the results
 * up, and the comparison finds the pixel where the drawn mask strays furthest from that sum.
 * Nothing is shared between calls except the values passed along.
 */
#include "stamp_reference.h"

#include <algorithm>
#include <cmath>

#include "platform/render/png.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace engine_test {

std::shared_ptr<pel::ReadableTexture> generatedPicture(const std::string& path) {
  // The first root where the file can be read decides the result; null means no root had it.
  for (const std::string& root : pel::paths::resourceRoots()) {
    std::vector<std::uint8_t> bytes;
    if (pel::files::readBytes(root + "/" + path + ".png", bytes)) return pel::png::decodeTexture(bytes);
  }
  return nullptr;
}

std::vector<double> stampSum(const pel::ReadableTexture& brush, glm::vec2 stampSize, glm::ivec2 surface,
                             Quality quality, const std::vector<WeightedStamp>& stamps) {
  const int q = static_cast<int>(quality);
  const int width = surface.x / q, height = surface.y / q;
  const int bw = brush.width(), bh = brush.height();
  const std::vector<std::uint8_t> texels = brush.rgba8();
  const auto texel = [&](int x, int y, int channel) {
    x = std::clamp(x, 0, bw - 1);
    y = std::clamp(y, 0, bh - 1);
    return texels[(static_cast<std::size_t>(y) * bw + x) * 4 + channel] / 255.0;
  };
  const auto filtered = [&](double u, double v, int channel) {
    // Texel centres lie at half steps: with bw = 64, u = 0.5 gives fx = 31.5, an even mix of
    // texels 31 and 32. At u = 0, floor gives -1, which texel() clamps to the edge.
    const double fx = u * bw - 0.5, fy = v * bh - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const double bottom = texel(x0, y0, channel) * (1 - tx) + texel(x0 + 1, y0, channel) * tx;
    const double top = texel(x0, y0 + 1, channel) * (1 - tx) + texel(x0 + 1, y0 + 1, channel) * tx;
    return bottom * (1 - ty) + top * ty;
  };
  std::vector<double> sum(static_cast<std::size_t>(width) * height, 0.0);
  // A mirrored stamp has a negative size; without abs its ranges below would be reversed.
  const glm::vec2 reach = glm::abs(stampSize) * 0.5f;
  for (const WeightedStamp& stamp : stamps) {
    const int x0 = std::max(0, static_cast<int>(std::floor((stamp.centre.x - reach.x) / q)) - 1);
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil((stamp.centre.x + reach.x) / q)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((stamp.centre.y - reach.y) / q)) - 1);
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil((stamp.centre.y + reach.y) / q)) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double px = (x + 0.5) * q, py = (y + 0.5) * q;
        const double u = (px - stamp.centre.x) / stampSize.x + 0.5, v = (py - stamp.centre.y) / stampSize.y + 0.5;
        if (u < 0 || u > 1 || v < 0 || v > 1) continue;
        // Red and alpha are filtered separately, then multiplied; filtering their product would
        // give other values between texels.
        sum[static_cast<std::size_t>(y) * width + x] += stamp.weight * filtered(u, v, 0) * filtered(u, v, 3);
      }
  }
  for (double& v : sum) v = 255.0 * std::clamp(v, 0.0, 1.0);
  return sum;
}

std::vector<WeightedStamp> sweptLine(glm::vec2 start, glm::vec2 end, int n, const std::function<bool(glm::vec2)>& kept,
                                     int slices) {
  std::vector<WeightedStamp> stamps;
  const glm::dvec2 a(start), step = (glm::dvec2(end) - a) / static_cast<double>(n);
  for (int i = 0; i < n; ++i) {
    // Judged at the stamp's own centre, so its slices stay or go together.
    if (kept && !kept(glm::vec2(a + step * static_cast<double>(i)))) continue;
    for (int k = 0; k < slices; ++k) {
      // With 16 slices, stamp 0 covers t = -0.46875 to 0.46875 and stamp 1 starts at 0.53125, so
      // the 1/16 spacing runs on unbroken.
      const double t = i - 0.5 + (k + 0.5) / slices;
      stamps.push_back({glm::vec2(a + step * t), 1.0 / slices});
    }
  }
  return stamps;
}

std::vector<WeightedStamp> lineStamps(glm::vec2 start, glm::vec2 end, int n,
                                      const std::function<bool(glm::vec2)>& kept) {
  std::vector<WeightedStamp> stamps;
  for (int i = 0; i < n; ++i) {
    // Dividing by n leaves out the end: from x = 20 to 120 with n = 100, the last centre is at
    // 119.
    const glm::vec2 centre = start + (end - start) * (static_cast<float>(i) / static_cast<float>(n));
    if (!kept || kept(centre)) stamps.push_back({centre, 1.0});
  }
  return stamps;
}

bool cornerOnPicture(glm::vec2 centre, glm::vec2 stampSize, glm::vec2 surface) {
  const glm::vec2 half = glm::abs(stampSize) * 0.5f;
  // Only corners count, edges included: a stamp that overlaps the surface with all four corners
  // outside gives false.
  for (const glm::vec2 corner : {centre - half, centre + half, glm::vec2(centre.x - half.x, centre.y + half.y),
                                 glm::vec2(centre.x + half.x, centre.y - half.y)})
    if (corner.x >= 0 && corner.y >= 0 && corner.x <= surface.x && corner.y <= surface.y) return true;
  return false;
}

MaskDifference maskDifference(const std::vector<int>& mask, const std::vector<double>& reference, int width) {
  MaskDifference d;
  for (std::size_t i = 0; i < mask.size() && i < reference.size(); ++i) {
    const double diff = std::abs(mask[i] - reference[i]);
    // The strict comparison keeps the first of equal differences.
    if (diff > d.largest) d = {diff, static_cast<int>(i % width), static_cast<int>(i / width)};
  }
  return d;
}

}  // namespace engine_test
