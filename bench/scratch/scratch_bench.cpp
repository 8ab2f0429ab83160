// The scratch engine's hot paths on the headless GLES context (Mesa
// llvmpipe without a GPU), each beside the way peers do it:
//   Sync             reading one mask pixel back: the wait every GPU case ends with;
//   Holes/n          n single 64 x 64 brush stamps (one draw each) on a 1024 x 1024 card;
//   Line/q           one line of 100 stamps at each quality (1 High, 2 Medium, 4 Low);
//   LongLine         a ten-million-pixel line across the card (1089 stamps reach it);
//   CairoStamps/n    the same stamps with cairo on the CPU, sub-pixel, bilinear;
//   Frame/k          a whole frame with ten touches moving 100 pixels (the nine with
//                    a slot each draw a 100-pixel path), with k motion samples per
//                    touch and frame, the progress measure included;
//   Progress         one measure of a 1024 x 1024 mask (GPU reduction, 4 bytes back);
//   PeerProgress     the same mask read back whole and averaged on the CPU.
#include <benchmark/benchmark.h>

#include <cmath>

#include "cairo_stamps.h"
#include "platform/input/input.h"
#include "platform/render/readable_texture.h"
#include "scratch_screen.h"

namespace bench {
namespace {

// A 100-pixel diagonal at sub-pixel coordinates, in the middle of the card.
constexpr glm::vec2 kLineStart{300.3f, 400.7f};
constexpr glm::vec2 kLineDirection{0.8f, 0.6f};

void BM_Sync(benchmark::State& state) {
  ScratchScreen screen;
  for (auto _ : state) screen.sync();
}
BENCHMARK(BM_Sync)->Unit(benchmark::kMicrosecond);

void BM_Holes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScratchScreen screen;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) screen.card().ScratchHole(kLineStart + kLineDirection * static_cast<float>(i));
    screen.sync();
  }
}
BENCHMARK(BM_Holes)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_Line(benchmark::State& state) {
  const int q = static_cast<int>(state.range(0));
  ScratchScreen screen(static_cast<Quality>(q));
  // 100 stamps: one per mask pixel of length.
  const glm::vec2 end = kLineStart + kLineDirection * (100.0f * static_cast<float>(q));
  for (auto _ : state) {
    screen.card().ScratchLine(kLineStart, end);
    screen.sync();
  }
  state.counters["stamps"] = static_cast<double>(screen.card().cardRenderer->meshLine->vertexCount() / 4);
}
BENCHMARK(BM_Line)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_LongLine(benchmark::State& state) {
  ScratchScreen screen;
  // Ten million pixels across the card, as a perspective mapping near the
  // horizon can give: only the stamps that can reach the card are visited.
  for (auto _ : state) {
    screen.card().ScratchLine({-5e6f, 512.3f}, {5e6f, 511.7f});
    screen.sync();
  }
  state.counters["stamps"] = static_cast<double>(screen.card().cardRenderer->meshLine->vertexCount() / 4);
}
BENCHMARK(BM_LongLine)->Unit(benchmark::kMicrosecond);

void BM_CairoStamps(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CairoStamps cairo;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) cairo.stamp(kLineStart + kLineDirection * static_cast<float>(i));
    cairo.flush();
  }
}
BENCHMARK(BM_CairoStamps)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A scratching frame of ten fingers (nine with a slot: finger ids 0..8). Each
// finger circles its own centre, 60 degrees per frame on a circle of radius
// 100, so each finger covers a 100-pixel chord per frame; the argument is
// the number of motion samples per finger and frame, spread evenly over that
// arc (1: only the frame's last position; 8: as a fast pointer reports).
void BM_Frame(benchmark::State& state) {
  ScratchScreen screen;
  const int perFrame = static_cast<int>(state.range(0));
  const auto sampleOf = [perFrame](int finger, int step) {
    const glm::vec2 centre{200.0f + 300.0f * static_cast<float>(finger % 3), 200.0f + 300.0f * static_cast<float>(finger / 3 % 3)};
    const float angle = static_cast<float>(step) * 1.0471976f / static_cast<float>(perFrame);
    return centre + 100.0f * glm::vec2(std::cos(angle), std::sin(angle));
  };
  pel::InputFrame began;
  for (int f = 0; f < 10; ++f) began.touches.push_back({f, pel::TouchPhase::Began, sampleOf(f, 0)});
  pel::input().queue(began);
  screen.engine().runFrame(1.0 / 60.0);
  int frames = 0;
  int measures = 0;
  screen.progress().OnProgress.add([&measures](float) { ++measures; });
  for (auto _ : state) {
    ++frames;
    pel::InputFrame moved;
    for (int f = 0; f < 10; ++f) {
      pel::Touch& t = moved.touches.emplace_back();
      t.fingerId = f;
      t.phase = pel::TouchPhase::Moved;
      for (int i = 1; i <= perFrame; ++i) t.samples.add(sampleOf(f, (frames - 1) * perFrame + i));
      t.position = t.samples.back();
    }
    pel::input().queue(moved);
    screen.engine().runFrame(1.0 / 60.0);
  }
  state.counters["measures_per_frame"] = static_cast<double>(measures) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_Progress(benchmark::State& state) {
  ScratchScreen screen;
  screen.scribble();
  for (auto _ : state) screen.progress().UpdateProgress();
  state.counters["progress"] = screen.progress().GetProgress();
}
BENCHMARK(BM_Progress)->Unit(benchmark::kMicrosecond);

void BM_PeerProgress(benchmark::State& state) {
  ScratchScreen screen;
  screen.scribble();
  auto copy = pel::ReadableTexture::create(kCardSize, kCardSize);
  double mean = 0.0;
  for (auto _ : state) {
    const auto previous = pel::RenderTarget::active();
    pel::RenderTarget::setActive(screen.card().RenderTarget);
    copy->readPixels(0, 0, kCardSize, kCardSize, 0, 0);
    pel::RenderTarget::setActive(previous);
    const std::vector<std::uint8_t> bytes = copy->rgba8();
    std::uint64_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) sum += bytes[i];
    mean = static_cast<double>(sum) / (255.0 * kCardSize * kCardSize);
    benchmark::DoNotOptimize(mean);
  }
  state.counters["progress"] = mean;
}
BENCHMARK(BM_PeerProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
