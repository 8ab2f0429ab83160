// Undo history on a 1024 x 1024 mask, on the headless GLES context:
//   Stroke/0           a 300-pixel stroke (three 100-pixel lines) and the GPU wait;
//   Stroke/1           the same stroke kept as one undo step (touched rectangle);
//   StrokeFullCopy     the same stroke with a whole-mask snapshot per stroke, the
//                      way a ring of full render targets keeps history;
//   UndoRedo           one undo and one redo of that stroke's step.
// Counters give the GPU bytes each way of keeping history holds per step.
#include <benchmark/benchmark.h>

#include "engine/mask_history.h"
#include "scratch_screen.h"

namespace bench {
namespace {

void stroke(ScratchCard& card) {
  const glm::vec2 a{300.3f, 400.7f}, b{400.3f, 420.2f}, c{500.8f, 380.4f}, d{600.1f, 410.9f};
  card.ScratchLine(a, b);
  card.ScratchLine(b, c);
  card.ScratchLine(c, d);
}

// The stroke's reach in mask pixels: its points and half the 64-pixel brush.
constexpr pel::PixelRect kStrokeRect{300 - 33, 380 - 33, 301 + 66, 41 + 66};

void BM_Stroke(benchmark::State& state) {
  const bool keep = state.range(0) != 0;
  ScratchScreen screen;
  pel::MaskHistory history;
  history.reset(screen.card().RenderTarget);
  for (auto _ : state) {
    stroke(screen.card());
    if (keep) {
      history.touch(kStrokeRect);
      history.endStroke();
    }
    screen.sync();
  }
  state.counters["bytes_per_step"] = static_cast<double>(kStrokeRect.area() * 4);
}
BENCHMARK(BM_Stroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StrokeFullCopy(benchmark::State& state) {
  ScratchScreen screen;
  auto& mask = *screen.card().RenderTarget;
  std::vector<std::shared_ptr<pel::RenderTarget>> ring;
  for (int i = 0; i < 4; ++i) ring.push_back(pel::RenderTarget::create(mask.width(), mask.height()));
  std::size_t next = 0;
  for (auto _ : state) {
    pel::copyRegion(mask, {0, 0, mask.width(), mask.height()}, *ring[next], {0, 0});
    next = (next + 1) % ring.size();
    stroke(screen.card());
    screen.sync();
  }
  state.counters["bytes_per_step"] = static_cast<double>(mask.width()) * mask.height() * 4;
}
BENCHMARK(BM_StrokeFullCopy)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
  ScratchScreen screen;
  pel::MaskHistory history;
  history.reset(screen.card().RenderTarget);
  stroke(screen.card());
  history.touch(kStrokeRect);
  history.endStroke();
  history.undo();
  history.redo();
  for (auto _ : state) {
    history.undo();
    history.redo();
    screen.sync();
  }
  state.counters["history_bytes"] = static_cast<double>(history.bytes());
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
