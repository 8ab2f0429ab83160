// The mask painter (obj_paintable) on the headless GLES context, with an
// 800 x 800 picture filling an 800 x 800 screen:
//   HeldFrame        one engine frame with a finger held still on the
//                    picture: a stamp, the mask camera, the copy of its
//                    target into the half-float working texture, the upload
//                    and a new mask sprite (120 stamps at most, then a
//                    release outside the timing);
//   Copy/0, Copy/1   the copy alone: 800 x 800 read back into a half-float
//                    texture (the painter's) and into an 8-bit one (the
//                    baseline a peer would use);
//   Upload/0, /1     the upload alone, half-float and 8-bit;
//   Release          one release frame: PNG encode, file write, read, decode,
//                    new sprite, stamps destroyed;
//   FileRoundTrip    the baseline: an 8-bit 800 x 800 mask through the codec
//                    and the file system directly.
// The "bytes" counter is the size of the mask file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "painter/mask_painter.h"
#include "painter/register_types.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/register_types.h"
#include "platform/render/headless_context.h"
#include "platform/render/png_codec.h"
#include "platform/render/register_types.h"
#include "platform/render/scene_drawing.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/register_types.h"

namespace {
constexpr int kSize = 800;

pel::HeadlessContext& context() {
  static std::unique_ptr<pel::HeadlessContext> made = pel::HeadlessContext::create(kSize, kSize);
  made->makeCurrent();
  return *made;
}

std::shared_ptr<pel::Sprite> solid(int w, int h, const glm::vec4& colour) {
  auto texture = pel::ReadableTexture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->setPixel(x, y, colour);
  texture->apply();
  return pel::Sprite::create(texture);
}

// The painter's screen: an 8 x 8 unit picture under a camera that shows it whole.
class PainterScreen {
 public:
  PainterScreen() {
    context();
    pel::log::setEcho(false);
    folder_ = std::filesystem::temp_directory_path() / ("pelloria-painter-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    pel::paths::setDataFolder(folder_.string());
    pel::registerRenderTypes();
    pel::registerUiTypes();
    pel::registerPhysicsTypes();
    pel::registerPainterTypes();
    pel::input().reset();
    pel::input().setTouchSupported(true);
    engine_ = std::make_unique<pel::Engine>();
    pel::attachInput(*engine_);
    pel::installSceneDrawing(*engine_);
    pel::installUiHitTest();
    auto scene = pel::buildSceneFrom("bench", nlohmann::json::parse(R"({"objects": [
      {"name": "Camera", "mainCamera": true, "position": [0, 0, -1],
       "components": [{"type": "Camera", "fields": {"orthographicSize": 4, "nearClipPlane": 0.3}}]},
      {"name": "Picture", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Painter", "components": [{"type": "obj_paintable", "fields": {"background": "/Picture"}}]}]})"));
    scene->find("Picture")->getComponent<pel::SpriteRenderer>()->setSprite(solid(kSize, kSize, {1, 0.5f, 0, 1}));
    painter_ = dynamic_cast<pel::MaskPainter*>(scene->find("Painter")->components().front().get());
    painter_->BrushShape = solid(64, 64, glm::vec4(1));
    painter_->coverImage = solid(kSize, kSize, {0.1f, 0.1f, 0.2f, 1});
    engine_->openScene(std::move(scene));
    for (int i = 0; i < 3; ++i) engine_->runFrame(1.0 / 60);
  }
  ~PainterScreen() {
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }
  void touch(pel::TouchPhase phase) {
    pel::InputFrame f;
    f.touches.push_back({0, phase, glm::vec2(kSize * 0.5f, kSize * 0.5f)});
    pel::input().queue(f);
    engine_->runFrame(1.0 / 60);
  }
  pel::MaskPainter& painter() { return *painter_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<pel::Engine> engine_;
  pel::MaskPainter* painter_ = nullptr;
};

void BM_HeldFrame(benchmark::State& state) {
  PainterScreen screen;
  screen.touch(pel::TouchPhase::Began);
  int held = 0;
  for (auto _ : state) {
    screen.touch(pel::TouchPhase::Stationary);
    if (++held == 120) {
      state.PauseTiming();
      screen.touch(pel::TouchPhase::Ended);
      screen.touch(pel::TouchPhase::Began);
      held = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HeldFrame)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state) {
  context();
  const auto format = state.range(0) == 0 ? pel::TextureFormat::RGBAHalf : pel::TextureFormat::RGBA8;
  auto target = pel::RenderTarget::create(kSize, kSize);
  auto texture = pel::ReadableTexture::create(kSize, kSize, format);
  pel::RenderTarget::setActive(target);
  for (auto _ : state) benchmark::DoNotOptimize(texture->readPixels(0, 0, kSize, kSize, 0, 0));
  pel::RenderTarget::setActive(nullptr);
}
BENCHMARK(BM_Copy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Upload(benchmark::State& state) {
  context();
  const auto format = state.range(0) == 0 ? pel::TextureFormat::RGBAHalf : pel::TextureFormat::RGBA8;
  auto texture = pel::ReadableTexture::create(kSize, kSize, format);
  for (auto _ : state) texture->apply();
}
BENCHMARK(BM_Upload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Release(benchmark::State& state) {
  PainterScreen screen;
  for (auto _ : state) {
    state.PauseTiming();
    screen.touch(pel::TouchPhase::Began);
    state.ResumeTiming();
    screen.touch(pel::TouchPhase::Ended);
  }
  std::vector<std::uint8_t> file;
  pel::files::readBytes(screen.painter().maskFilePath(), file);
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_Release)->Unit(benchmark::kMillisecond);

void BM_FileRoundTrip(benchmark::State& state) {
  PainterScreen screen;
  screen.touch(pel::TouchPhase::Began);
  screen.touch(pel::TouchPhase::Ended);
  std::vector<std::uint8_t> bytes;
  pel::files::readBytes(screen.painter().maskFilePath(), bytes);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  pel::png::decodeRgba8(bytes, rgba, w, h);
  const std::string path = screen.painter().maskFilePath() + ".baseline";
  for (auto _ : state) {
    const std::vector<std::uint8_t> file = pel::png::encodeRgba8(rgba, w, h);
    pel::files::writeBytes(path, file);
    std::vector<std::uint8_t> back, pixels;
    pel::files::readBytes(path, back);
    pel::png::decodeRgba8(back, pixels, w, h);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_FileRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
