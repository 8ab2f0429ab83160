// The line art filter (LineArtFilter) on the headless GLES context, from a
// 3000 x 4000 photo-like picture (a phone camera's) to the 720 x 1080 cover:
//   DetailChange   one move of the detail slider: blur, Sobel, thresholds,
//                  linking, thickening and the cover, finished (the preview
//                  shows the cover once the driver has drawn it);
//   FrameChange    one step of a drag or zoom of the framing: the same plus
//                  the luminance pass over the framed window;
//   CpuBaseline    the same filter as a peer would write it first, on the
//                  CPU in one thread at the cover's size (luminance from the
//                  framed window, blur, Sobel, thresholds, thickening; the
//                  border and sheet left out, which only favours it).
#include <benchmark/benchmark.h>

#include <cmath>

#include "pictures/line_art_filter.h"
#include "platform/log/log.h"
#include "platform/render/headless_context.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_target.h"

namespace {

constexpr int kPhotoWidth = 3000, kPhotoHeight = 4000;

pel::HeadlessContext& context() {
  static std::unique_ptr<pel::HeadlessContext> made = pel::HeadlessContext::create(64, 64);
  made->makeCurrent();
  return *made;
}

// Soft shapes and texture, like a photo: overlapping blobs over a gradient.
std::vector<std::uint8_t> photoPixels() {
  std::vector<std::uint8_t> rgba(std::size_t(kPhotoWidth) * kPhotoHeight * 4);
  for (int y = 0; y < kPhotoHeight; ++y)
    for (int x = 0; x < kPhotoWidth; ++x) {
      const float u = x / float(kPhotoWidth), v = y / float(kPhotoHeight);
      float g = 0.3f + 0.3f * v;
      g += 0.4f * (std::hypot(u - 0.5f, v - 0.55f) < 0.28f);
      g -= 0.25f * (std::hypot(u - 0.3f, v - 0.3f) < 0.12f);
      g += 0.05f * std::sin(x * 0.05f) * std::sin(y * 0.04f);
      std::uint8_t* p = &rgba[(std::size_t(y) * kPhotoWidth + x) * 4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
      p[3] = 255;
    }
  return rgba;
}

std::shared_ptr<pel::Texture> photo() {
  static std::shared_ptr<pel::Texture> made =
      pel::ReadableTexture::fromRgba8(kPhotoWidth, kPhotoHeight, photoPixels(), pel::FilterMode::Bilinear,
                                      pel::WrapMode::Clamp, false);
  return made;
}

// Waits for the drawing: one pixel read back from the cover.
void finish(const pel::LineArtFilter& filter) {
  static std::shared_ptr<pel::ReadableTexture> pixel = pel::ReadableTexture::create(1, 1);
  const auto previous = pel::RenderTarget::active();
  pel::RenderTarget::setActive(filter.cover());
  pixel->readPixels(0, 0, 1, 1, 0, 0);
  pel::RenderTarget::setActive(previous);
}

void DetailChange(benchmark::State& state) {
  context();
  pel::LineArtFilter filter(photo());
  if (!filter.valid()) return state.SkipWithError("no filter");
  filter.render(0.5f, {});
  finish(filter);
  int step = 0;
  for (auto _ : state) {
    filter.render(0.3f + 0.4f * float(step++ % 2), {});
    finish(filter);
  }
}
BENCHMARK(DetailChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void FrameChange(benchmark::State& state) {
  context();
  pel::LineArtFilter filter(photo());
  if (!filter.valid()) return state.SkipWithError("no filter");
  int step = 0;
  for (auto _ : state) {
    const float shift = 0.02f * float(step++ % 10);
    filter.render(0.5f, {{0.45f + shift, 0.5f}, 1.5f});
    finish(filter);
  }
}
BENCHMARK(FrameChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void CpuBaseline(benchmark::State& state) {
  const std::vector<std::uint8_t> rgba = photoPixels();
  constexpr int w = pel::LineArtFilter::kWidth, h = pel::LineArtFilter::kHeight;
  const auto s = pel::LineArtFilter::settingsFor(0.5f);
  std::vector<float> a(std::size_t(w) * h), b(a.size()), mag(a.size());
  std::vector<std::uint8_t> edge(a.size()), out(a.size());
  auto at = [&](std::vector<float>& v, int x, int y) -> float& {
    return v[std::size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
  };
  const int reach = int(std::ceil(s.sigma * 3));
  std::vector<float> kernel(2 * reach + 1);
  float sum = 0;
  for (int k = -reach; k <= reach; ++k) sum += kernel[k + reach] = std::exp(-k * k / (2 * s.sigma * s.sigma));
  for (float& k : kernel) k /= sum;
  for (auto _ : state) {
    // Luminance of the fitted window (the photo's full height, 2:3 across), one sample a texel.
    const float scale = float(kPhotoHeight) / h, left = (kPhotoWidth - kPhotoHeight * 2.0f / 3.0f) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &rgba[(std::size_t(y * scale) * kPhotoWidth + std::size_t(left + x * scale)) * 4];
        a[std::size_t(y) * w + x] = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float t = 0;
        for (int k = -reach; k <= reach; ++k) t += kernel[k + reach] * at(a, x + k, y);
        b[std::size_t(y) * w + x] = t;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float t = 0;
        for (int k = -reach; k <= reach; ++k) t += kernel[k + reach] * at(b, x, y + k);
        a[std::size_t(y) * w + x] = t;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float gx = at(a, x + 1, y - 1) + 2 * at(a, x + 1, y) + at(a, x + 1, y + 1) - at(a, x - 1, y - 1) -
                         2 * at(a, x - 1, y) - at(a, x - 1, y + 1);
        const float gy = at(a, x - 1, y + 1) + 2 * at(a, x, y + 1) + at(a, x + 1, y + 1) - at(a, x - 1, y - 1) -
                         2 * at(a, x, y - 1) - at(a, x + 1, y - 1);
        mag[std::size_t(y) * w + x] = std::hypot(gx, gy) / 4;
      }
    for (std::size_t i = 0; i < mag.size(); ++i) edge[i] = mag[i] > s.high ? 2 : mag[i] > s.low ? 1 : 0;
    const int r = int(std::ceil(s.radius));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t v = 0;
        for (int dy = -r; dy <= r && !v; ++dy)
          for (int dx = -r; dx <= r && !v; ++dx)
            if (dx * dx + dy * dy <= r * r && x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
              v = edge[std::size_t(y + dy) * w + x + dx] == 2 ? 255 : 0;
        out[std::size_t(y) * w + x] = v;
      }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(CpuBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  pel::log::setEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
