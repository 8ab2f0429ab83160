// The performance goals, each case beside its baseline in one run, on
// the headless GLES context (Mesa llvmpipe without a GPU):
//   Frame            a whole frame of ten touches moving 100 pixels (the nine
//                    with a slot draw a 100-pixel line), the progress measure
//                    included; wall time and the CPU time of the whole process
//                    (llvmpipe's threads too);
//   CairoFrame       exactly the stamps those frames draw (recorded from the
//                    card's strokes), with cairo on one core at their sub-pixel
//                    positions, the brush filtered bilinearly and added;
//   OneFinger...     the same two with the first finger alone;
//   Progress         one measure of a 1024 x 1024 mask (its blocks' sums read
//                    back) after one ten-finger frame's lines, and after a change
//                    everywhere; on a 16 x 16 mask: the measure's fixed cost;
//                    each also with the picture's lines measured in the same
//                    passes (line weights as sparse as a drawing's);
//   PeerProgress     the 1024 x 1024 mask read back whole and averaged on the CPU;
//   Save, PeerSave   a scratch state written to a file: the app's way, and a
//                    read-back, libpng at its defaults and the same atomic write
//                    (fsync'ed); the Unsynced pair does both with a plain write;
//   SaveFile,        the save file of masks 10 % to 99 % scratched by strokes,
//   PeerSaveFile     the app's way and libpng's defaults (the sizes compared);
//   Load, PeerDecode a scratch state read into the card, and libpng at its
//                    defaults decoding its own file of the same mask;
//   StartUp          the app run headless to its first gallery frame (and out),
//                    each time beside its near-empty test scene;
//   ReplayFrame      one replay frame of the longest recordings: 560 line
//                    events of ten fingers drawn batched (range 1) or one by
//                    one (range 0, the earlier way), waited for;
//   StrokesRead      a 200,000-event stroke file read (the bytes counter its
//                    size): the current format, and the earlier text format.
// The masks saved and loaded are drawn by the engine from finger strokes
// played through the input. After the run each goal is printed as a ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/run_plan.h"
#include "engine/stroke_recording.h"
#include "cairo_stamps.h"
#include "goal_report.h"
#include "platform/input/input.h"
#include "platform/render/png_codec.h"
#include "platform/storage/files.h"
#include "scratch_screen.h"
#include "stamp_record.h"

extern char** environ;

namespace bench {
namespace {
constexpr int kFingers = 10;
constexpr int kCycle = 6;  // the ten fingers' paths repeat every six frames
constexpr int kScratchedShares[] = {10, 30, 50, 70, 90, 99};  // percent, the save file's cases

// Finger f's sample at step s: consecutive samples 60 degrees apart on a
// circle of radius 100 round its own centre, so every line is 100 pixels long.
glm::vec2 fingerAt(int finger, int step) {
  const glm::vec2 centre{200.0f + 300.0f * static_cast<float>(finger % 3),
                         200.0f + 300.0f * static_cast<float>(finger / 3 % 3)};
  const float angle = static_cast<float>(step) * 1.0471976f + 0.37f;
  return centre + 100.0f * glm::vec2(std::cos(angle), std::sin(angle)) + glm::vec2(0.3f, 0.7f);
}

void touches(pel::TouchPhase phase, int step, int fingers = kFingers) {
  pel::InputFrame frame;
  for (int f = 0; f < fingers; ++f) frame.touches.push_back({f, phase, fingerAt(f, step)});
  pel::input().queue(frame);
}

// The stamps of one cycle of frames of the first `fingers` fingers, as the
// card draws them.
std::vector<std::vector<glm::vec2>> recordStamps(int fingers) {
  ScratchScreen screen;
  StampRecord record(screen.card());
  touches(pel::TouchPhase::Began, 0, fingers);
  screen.engine().runFrame(1.0 / 60.0);
  record.take();
  std::vector<std::vector<glm::vec2>> frames;
  for (int step = 1; step <= kCycle; ++step) {
    touches(pel::TouchPhase::Moved, step, fingers);
    screen.engine().runFrame(1.0 / 60.0);
    frames.push_back(record.take());
  }
  return frames;
}

const std::vector<std::vector<glm::vec2>>& frameStamps() {
  static const std::vector<std::vector<glm::vec2>> stamps = recordStamps(kFingers);
  return stamps;
}

const std::vector<std::vector<glm::vec2>>& oneFingerStamps() {
  static const std::vector<std::vector<glm::vec2>> stamps = recordStamps(1);
  return stamps;
}

void runFrames(benchmark::State& state, int fingers, const std::vector<std::vector<glm::vec2>>& stamps) {
  ScratchScreen screen;
  touches(pel::TouchPhase::Began, 0, fingers);
  screen.engine().runFrame(1.0 / 60.0);
  int step = 1;
  for (auto _ : state) {
    touches(pel::TouchPhase::Moved, step++, fingers);
    screen.engine().runFrame(1.0 / 60.0);
  }
  state.counters["stamps"] = static_cast<double>(stamps[0].size());
}

void runCairoFrames(benchmark::State& state, const std::vector<std::vector<glm::vec2>>& stamps) {
  CairoStamps cairo;
  std::size_t i = 0;
  for (auto _ : state) {
    for (glm::vec2 c : stamps[i++ % stamps.size()]) cairo.stamp(c);
    cairo.flush();
  }
  state.counters["stamps"] = static_cast<double>(stamps[0].size());
}

void BM_Frame(benchmark::State& state) { runFrames(state, kFingers, frameStamps()); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CairoFrame(benchmark::State& state) { runCairoFrames(state, frameStamps()); }
BENCHMARK(BM_CairoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same with the first finger alone (its 100-pixel line a frame).
void BM_OneFingerFrame(benchmark::State& state) { runFrames(state, 1, oneFingerStamps()); }
BENCHMARK(BM_OneFingerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_OneFingerCairoFrame(benchmark::State& state) { runCairoFrames(state, oneFingerStamps()); }
BENCHMARK(BM_OneFingerCairoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Strokes of one finger at a time along smooth, wandering paths, played
// through the input frame by frame, as a hand scratches.
void drawStrokes(ScratchScreen& screen) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int stroke = 0; stroke < 14; ++stroke) {
    glm::vec2 at{100.0f + 824.0f * unit(rng), 100.0f + 824.0f * unit(rng)};
    float heading = 6.2832f * unit(rng);
    for (int frame = 0; frame < 50; ++frame) {
      heading += (unit(rng) - 0.5f) * 0.6f;
      at += (6.0f + 10.0f * unit(rng)) * glm::vec2(std::cos(heading), std::sin(heading));
      at = glm::clamp(at, glm::vec2(0.0f), glm::vec2(static_cast<float>(kCardSize)));
      const pel::TouchPhase phase = frame == 0 ? pel::TouchPhase::Began
                                    : frame == 49 ? pel::TouchPhase::Ended
                                                  : pel::TouchPhase::Moved;
      pel::InputFrame input;
      input.touches.push_back({0, phase, at});
      pel::input().queue(input);
      screen.engine().runFrame(1.0 / 60.0);
    }
  }
  screen.sync();
}

// The mask areas one cycle frame's lines change: each line's stamps, the
// brush's reach round them (as the renderer's draws note them).
std::vector<glm::ivec4> frameAreas(int frame) {
  std::vector<glm::ivec4> areas;
  const std::vector<glm::vec2>& stamps = frameStamps()[static_cast<std::size_t>(frame)];
  const float reach = kBrushSize * 0.5f + 1.0f;
  for (std::size_t i = 0; i < stamps.size();) {
    glm::vec2 lo = stamps[i], hi = stamps[i];
    for (++i; i < stamps.size() && glm::distance(stamps[i], stamps[i - 1]) < 2.0f; ++i) {
      lo = glm::min(lo, stamps[i]);
      hi = glm::max(hi, stamps[i]);
    }
    areas.emplace_back(glm::floor(lo.x - reach), glm::floor(lo.y - reach), glm::ceil(hi.x + reach),
                       glm::ceil(hi.y + reach));
  }
  return areas;
}

// Line weights as a drawing has them: about one texel in eight on a line.
std::shared_ptr<pel::ReadableTexture> lineWeights(int size) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> byte(1, 255), eighth(0, 7);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) * size * 4, 255);
  for (std::size_t i = 0; i < bytes.size(); i += 4)
    bytes[i] = bytes[i + 1] = bytes[i + 2] = static_cast<std::uint8_t>(eighth(rng) == 0 ? byte(rng) : 0);
  auto weights = pel::ReadableTexture::create(size, size);
  weights->setRgba8(bytes);
  weights->apply();
  return weights;
}

// A measure after one ten-finger frame's lines (its first level summed again
// where they drew), or after a change everywhere (a loaded state); with
// range(2), the picture's lines are measured too.
void BM_Progress(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool everywhere = state.range(1) != 0;
  ScratchScreen screen(Quality::High, size);
  if (state.range(2) != 0)
    screen.card().Progress->setTexture(EraseProgress::LineWeightTexProperty, lineWeights(size));
  drawStrokes(screen);
  std::vector<std::vector<glm::ivec4>> frames;
  for (int f = 0; f < kCycle; ++f) frames.push_back(frameAreas(f));
  std::size_t i = 0;
  for (auto _ : state) {
    const std::shared_ptr<pel::RenderTarget>& mask = screen.card().RenderTarget;
    if (everywhere)
      mask->noteChangeEverywhere();
    else
      for (const glm::ivec4& area : frames[i++ % frames.size()]) mask->noteChange(area);
    screen.progress().UpdateProgress();
  }
  state.counters["progress"] = screen.progress().GetProgress();
  state.counters["line_progress"] = screen.progress().GetLineProgress();
}
BENCHMARK(BM_Progress)
    ->Args({1024, 0, 0})
    ->Args({1024, 1, 0})
    ->Args({16, 1, 0})
    ->Args({1024, 0, 1})
    ->Args({1024, 1, 1})
    ->Args({16, 1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_PeerProgress(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  std::vector<std::uint8_t> pixels;
  double mean = 0.0;
  for (auto _ : state) {
    screen.card().RenderTarget->readRgba8(pixels);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i];
    mean = static_cast<double>(sum) / (255.0 * kCardSize * kCardSize);
    benchmark::DoNotOptimize(mean);
  }
  state.counters["progress"] = mean;
}
BENCHMARK(BM_PeerProgress)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// libpng at its defaults, rows top first from pixels bottom first.
void writeToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
std::vector<std::uint8_t> libpngEncode(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, writeToVector, nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  for (int y = 0; y < h; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(&rgba[static_cast<std::size_t>(h - 1 - y) * w * 4]);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void readFromVector(png_structp png, png_bytep data, png_size_t length) {
  auto* cursor = static_cast<std::pair<const std::uint8_t*, std::size_t>*>(png_get_io_ptr(png));
  if (length > cursor->second) png_error(png, "truncated");
  std::memcpy(data, cursor->first, length);
  cursor->first += length;
  cursor->second -= length;
}
bool libpngDecode(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& pixels, int w, int h) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = &pixels[static_cast<std::size_t>(h - 1 - y) * w * 4];
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::pair<const std::uint8_t*, std::size_t> cursor{file.data(), file.size()};
  bool ok = false;
  if (!setjmp(png_jmpbuf(png))) {
    png_set_read_fn(png, &cursor, readFromVector);
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

std::string scratchFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_Save(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  const std::string path = scratchFile("pelloria-goals-save.png");
  std::vector<std::uint8_t> pixels, file;
  for (auto _ : state) {
    int w = 0, h = 0;
    screen.card().GetScratchPixels(pixels, w, h);
    file = pel::png::encodeRgba8(pixels, w, h);
    if (!pel::files::replaceAtomically(path, file)) state.SkipWithError("cannot write");
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PeerSave(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  const std::string path = scratchFile("pelloria-goals-peer.png");
  std::vector<std::uint8_t> pixels, file;
  for (auto _ : state) {
    screen.card().RenderTarget->readRgba8(pixels);
    file = libpngEncode(pixels, kCardSize, kCardSize);
    if (!pel::files::replaceAtomically(path, file)) state.SkipWithError("cannot write");
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_PeerSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The same two saves with a plain write (no fsync, no rename) on both sides:
// what the read-back and the encoders cost, without the disk's flush that
// both durable saves wait for.
void BM_SaveUnsynced(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  const std::string path = scratchFile("pelloria-goals-save-unsynced.png");
  std::vector<std::uint8_t> pixels, file;
  for (auto _ : state) {
    int w = 0, h = 0;
    screen.card().GetScratchPixels(pixels, w, h);
    file = pel::png::encodeRgba8(pixels, w, h);
    if (!pel::files::writeBytes(path, file)) state.SkipWithError("cannot write");
  }
}
BENCHMARK(BM_SaveUnsynced)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PeerSaveUnsynced(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  const std::string path = scratchFile("pelloria-goals-peer-unsynced.png");
  std::vector<std::uint8_t> pixels, file;
  for (auto _ : state) {
    screen.card().RenderTarget->readRgba8(pixels);
    file = libpngEncode(pixels, kCardSize, kCardSize);
    if (!pel::files::writeBytes(path, file)) state.SkipWithError("cannot write");
  }
}
BENCHMARK(BM_PeerSaveUnsynced)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Masks from 10 % to 99 % scratched, drawn as a hand scratches: strokes of
// fifty short lines along smooth, wandering paths through the card, until
// the mask's mean reaches each share (the first mask at or past it).
const std::map<int, std::vector<std::uint8_t>>& scratchedMasks() {
  static const std::map<int, std::vector<std::uint8_t>> masks = [] {
    std::map<int, std::vector<std::uint8_t>> made;
    ScratchScreen screen;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    std::size_t next = 0;
    for (int stroke = 0; next < std::size(kScratchedShares) && stroke < 2000; ++stroke) {
      glm::vec2 at{kCardSize * unit(rng), kCardSize * unit(rng)};
      float heading = 6.2832f * unit(rng);
      screen.card().BeginLines();
      for (int line = 0; line < 50; ++line) {
        heading += (unit(rng) - 0.5f) * 0.6f;
        const glm::vec2 to = glm::clamp(at + (6.0f + 10.0f * unit(rng)) * glm::vec2(std::cos(heading), std::sin(heading)),
                                        glm::vec2(0.0f), glm::vec2(static_cast<float>(kCardSize)));
        screen.card().ScratchLine(at, to);
        at = to;
      }
      screen.card().EndLines();
      screen.card().GetScratchPixels(pixels, w, h);
      std::uint64_t sum = 0;
      for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i];
      while (next < std::size(kScratchedShares) &&
             static_cast<double>(sum) >= kScratchedShares[next] / 100.0 * 255.0 * w * h)
        made[kScratchedShares[next++]] = pixels;
    }
    return made;
  }();
  return masks;
}

// The save file of a mask scratched range(0) percent, the app's way and
// libpng's defaults; the bytes counter is the file's size.
void BM_SaveFile(benchmark::State& state) {
  const std::vector<std::uint8_t>& mask = scratchedMasks().at(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> file;
  for (auto _ : state) file = pel::png::encodeRgba8(mask, kCardSize, kCardSize);
  state.counters["bytes"] = static_cast<double>(file.size());
}
void BM_PeerSaveFile(benchmark::State& state) {
  const std::vector<std::uint8_t>& mask = scratchedMasks().at(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> file;
  for (auto _ : state) file = libpngEncode(mask, kCardSize, kCardSize);
  state.counters["bytes"] = static_cast<double>(file.size());
}
void scratchedShares(benchmark::internal::Benchmark* b) {
  for (int share : kScratchedShares) b->Arg(share);
}
BENCHMARK(BM_SaveFile)->Apply(scratchedShares)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeerSaveFile)->Apply(scratchedShares)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  screen.card().GetScratchPixels(pixels, w, h);
  const std::string path = scratchFile("pelloria-goals-load.png");
  pel::files::replaceAtomically(path, pel::png::encodeRgba8(pixels, w, h));
  std::vector<std::uint8_t> file;
  for (auto _ : state) {
    pel::files::readBytes(path, file);
    if (!pel::png::decodeRgba8(file, pixels, w, h)) state.SkipWithError("cannot decode");
    screen.card().SetScratchPixels(pixels, w, h);
    screen.sync();
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PeerDecode(benchmark::State& state) {
  ScratchScreen screen;
  drawStrokes(screen);
  std::vector<std::uint8_t> pixels;
  screen.card().RenderTarget->readRgba8(pixels);
  const std::vector<std::uint8_t> file = libpngEncode(pixels, kCardSize, kCardSize);
  for (auto _ : state)
    if (!libpngDecode(file, pixels, kCardSize, kCardSize)) state.SkipWithError("cannot decode");
}
BENCHMARK(BM_PeerDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// One headless run to the first gallery frame: the seconds from the spawn
// until the app's first-frame line, and until the process has ended; false
// when the app did not run through.
bool runToFirstFrame(std::vector<char*>& argv, double& firstFrame, double& whole) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, PELLORIA_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  bool seen = false;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (!seen && text.find(pel::app::kFirstFrameLine) != std::string::npos) {
      seen = true;
      firstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return false;
  whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The app's start-up: spawned headless to its first gallery frame, which it
// announces on its log, and out; each round also starts the app's near-empty
// test scene the same way right after, so both see the same load. The case's
// time is the time to the gallery's line; the counters are the medians of
// both times of both screens over the runs, and the load average of the
// machine while they ran.
void BM_StartUp(benchmark::State& state) {
  const std::string data = scratchFile("pelloria-goals-data");
  auto argvOf = [&data](std::vector<std::string>& args, const char* scene) {
    args = {PELLORIA_BINARY, "--headless", "--frames", "1", "--scene", scene, "--data-dir", data};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
  };
  std::vector<std::string> galleryArgs, testArgs;
  std::vector<char*> gallery = argvOf(galleryArgs, "S_Main"), test = argvOf(testArgs, "app_test");
  std::vector<double> firstFrames, wholes, testFirstFrames, testWholes;
  for (auto _ : state) {
    double firstFrame = 0.0, whole = 0.0, testFirstFrame = 0.0, testWhole = 0.0;
    if (!runToFirstFrame(gallery, firstFrame, whole) || !runToFirstFrame(test, testFirstFrame, testWhole)) {
      state.SkipWithError("the app did not run to its first frame");
      break;
    }
    state.SetIterationTime(firstFrame);
    firstFrames.push_back(firstFrame);
    wholes.push_back(whole);
    testFirstFrames.push_back(testFirstFrame);
    testWholes.push_back(testWhole);
  }
  double load[1] = {0.0};
  getloadavg(load, 1);
  state.counters["first_frame_median_s"] = median(firstFrames);
  state.counters["whole_process_median_s"] = median(wholes);
  state.counters["test_scene_first_frame_median_s"] = median(testFirstFrames);
  state.counters["test_scene_whole_process_median_s"] = median(testWholes);
  state.counters["load_average"] = load[0];
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace
// 560 line events as ten fingers make them in one frame of a long replay:
// 56 short lines each, going on from the one before.
std::vector<std::pair<glm::vec2, glm::vec2>> replayLines() {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<std::pair<glm::vec2, glm::vec2>> lines;
  for (int finger = 0; finger < 10; ++finger) {
    glm::vec2 at{100.0f + 824.0f * unit(rng), 100.0f + 824.0f * unit(rng)};
    float heading = 6.2832f * unit(rng);
    for (int i = 0; i < 56; ++i) {
      heading += (unit(rng) - 0.5f) * 0.6f;
      const glm::vec2 next = glm::clamp(at + 4.0f * glm::vec2(std::cos(heading), std::sin(heading)), glm::vec2(0.0f),
                                        glm::vec2(static_cast<float>(kCardSize)));
      lines.emplace_back(at, next);
      at = next;
    }
  }
  return lines;
}

void BM_ReplayFrame(benchmark::State& state) {
  const bool batched = state.range(0) != 0;
  ScratchScreen screen;
  const auto lines = replayLines();
  for (auto _ : state) {
    if (batched) screen.card().BeginLines();
    for (const auto& [a, b] : lines) screen.card().ScratchLine(a, b);
    if (batched) screen.card().EndLines();
    screen.sync();
  }
  state.counters["events"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ReplayFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The longest recording: lines of a few fingers, new strokes now and then.
pel::StrokeRecording longestRecording() {
  pel::StrokeRecording r;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  glm::vec2 at[2] = {{300.0f, 500.0f}, {100.0f, 200.0f}};
  int frame = 0;
  for (std::size_t i = 0; i < pel::StrokeRecording::kMaxEvents; ++i) {
    const int finger = unit(rng) < 0.1f ? 1 : 0;
    if (unit(rng) < 0.7f) ++frame;
    const glm::vec2 from = at[finger];
    at[finger] = glm::clamp(from + glm::vec2(unit(rng) - 0.5f, unit(rng) - 0.5f) * 24.0f, glm::vec2(0.0f),
                            glm::vec2(720.0f, 1080.0f));
    r.add({pel::StrokeEvent::Kind::Line, frame, 0, 0, {0.6f, 0.6f}, from, at[finger]}, unit(rng) < 0.01f);
  }
  return r;
}

// The same recording in the earlier text format, as its writer wrote it.
std::string textFormat(const pel::StrokeRecording& r) {
  std::string out = "pelloria-strokes 1\n";
  char line[256];
  for (const pel::StrokeEvent& e : r.events()) {
    std::snprintf(line, sizeof line, "line %d %d %d %.9g %.9g %.9g %.9g %.9g %.9g\n", e.frame, e.stroke, e.mode,
                  e.scale.x, e.scale.y, e.a.x, e.a.y, e.b.x, e.b.y);
    out += line;
  }
  return out;
}

void BM_StrokesRead(benchmark::State& state) {
  const pel::StrokeRecording recording = longestRecording();
  std::vector<std::uint8_t> file;
  if (state.range(0) != 0) {
    file = recording.encode();
  } else {
    const std::string text = textFormat(recording);
    file.assign(text.begin(), text.end());
  }
  const std::string path = std::filesystem::temp_directory_path() / "pelloria-bench.strokes";
  pel::files::writeBytes(path, file);
  std::size_t events = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    pel::StrokeRecording read;
    pel::files::readBytes(path, bytes);
    pel::StrokeRecording::decode(bytes, path, read);
    events = read.events().size();
  }
  std::filesystem::remove(path);
  state.counters["bytes"] = static_cast<double>(file.size());
  state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_StrokesRead)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  using bench::Clock;
  bench::GoalReporter reporter({
      {"frame wall / cairo wall (>= 5x cheaper)", "BM_Frame/process_time/real_time",
       "BM_CairoFrame/process_time/real_time", Clock::Wall, 0.0, 0.2, ""},
      {"frame process CPU / cairo CPU", "BM_Frame/process_time/real_time", "BM_CairoFrame/process_time/real_time",
       Clock::Cpu, 0.0, 1.0, ""},
      {"one-finger frame wall / cairo wall", "BM_OneFingerFrame/process_time/real_time",
       "BM_OneFingerCairoFrame/process_time/real_time", Clock::Wall, 0.0, 1.0, ""},
      {"progress after a frame 1024^2 / read-back + scan (quiet 1, loaded 1.5)",
       "BM_Progress/1024/0/0/process_time/real_time", "BM_PeerProgress/process_time/real_time", Clock::Wall, 0.0, 1.0,
       ""},
      {"progress of a mask changed everywhere 1024^2 / read-back + scan", "BM_Progress/1024/1/0/process_time/real_time",
       "BM_PeerProgress/process_time/real_time", Clock::Wall, 0.0, 1.0, ""},
      {"progress and lines after a frame 1024^2 / read-back + scan", "BM_Progress/1024/0/1/process_time/real_time",
       "BM_PeerProgress/process_time/real_time", Clock::Wall, 0.0, 1.0, ""},
      {"progress and lines changed everywhere 1024^2 / read-back + scan",
       "BM_Progress/1024/1/1/process_time/real_time", "BM_PeerProgress/process_time/real_time", Clock::Wall, 0.0, 1.0,
       ""},
      {"progress and lines fixed cost (16^2 mask) / 0.1 ms", "BM_Progress/16/1/1/process_time/real_time", "",
       Clock::Wall, 0.0001, 1.0, ""},
      {"progress fixed cost (16^2 mask) / 0.1 ms", "BM_Progress/16/1/0/process_time/real_time", "", Clock::Wall,
       0.0001, 1.0, ""},
      {"save / read-back + libpng defaults + write", "BM_Save/process_time/real_time",
       "BM_PeerSave/process_time/real_time", Clock::Wall, 0.0, 0.1, ""},
      {"save, plain write on both sides (no fsync; for reference)", "BM_SaveUnsynced/process_time/real_time",
       "BM_PeerSaveUnsynced/process_time/real_time", Clock::Wall, 0.0, 0.1, ""},
      {"save file size / libpng default size", "BM_Save/process_time/real_time",
       "BM_PeerSave/process_time/real_time", Clock::Wall, 0.0, 0.6, "bytes"},
      {"save file, 10 % scratched / libpng default", "BM_SaveFile/10/real_time", "BM_PeerSaveFile/10/real_time",
       Clock::Wall, 0.0, 0.6, "bytes"},
      {"save file, 30 % scratched / libpng default", "BM_SaveFile/30/real_time", "BM_PeerSaveFile/30/real_time",
       Clock::Wall, 0.0, 0.6, "bytes"},
      {"save file, 50 % scratched / libpng default", "BM_SaveFile/50/real_time", "BM_PeerSaveFile/50/real_time",
       Clock::Wall, 0.0, 0.6, "bytes"},
      {"save file, 70 % scratched / libpng default", "BM_SaveFile/70/real_time", "BM_PeerSaveFile/70/real_time",
       Clock::Wall, 0.0, 0.6, "bytes"},
      {"save file, 90 % scratched / libpng default", "BM_SaveFile/90/real_time", "BM_PeerSaveFile/90/real_time",
       Clock::Wall, 0.0, 0.6, "bytes"},
      {"save file, 99 % scratched / libpng default", "BM_SaveFile/99/real_time", "BM_PeerSaveFile/99/real_time",
       Clock::Wall, 0.0, 0.6, "bytes"},
      {"load / libpng-default decode", "BM_Load/process_time/real_time", "BM_PeerDecode/process_time/real_time",
       Clock::Wall, 0.0, 0.33, ""},
      {"start-up to the first gallery frame (median) / 120 ms", "BM_StartUp/iterations:15/manual_time", "",
       Clock::Wall, 0.120, 1.0, "first_frame_median_s"},
      {"start-up to the first gallery frame / to the test scene's (medians)", "BM_StartUp/iterations:15/manual_time",
       "BM_StartUp/iterations:15/manual_time", Clock::Wall, 0.0, 1.3, "first_frame_median_s",
       "test_scene_first_frame_median_s"},
      {"replay frame of 560 lines, batched / 2 ms", "BM_ReplayFrame/1/process_time/real_time", "", Clock::Wall,
       0.002, 1.0, ""},
      {"replay frame batched / one by one", "BM_ReplayFrame/1/process_time/real_time",
       "BM_ReplayFrame/0/process_time/real_time", Clock::Wall, 0.0, 1.0, ""},
      {"200,000-event stroke file read / 20 ms", "BM_StrokesRead/1/process_time/real_time", "", Clock::Wall, 0.020,
       1.0, ""},
      {"200,000-event stroke file size / 2 MB", "BM_StrokesRead/1/process_time/real_time", "", Clock::Wall,
       2'000'000.0, 1.0, "bytes"},
      {"stroke file read / earlier text format read", "BM_StrokesRead/1/process_time/real_time",
       "BM_StrokesRead/0/process_time/real_time", Clock::Wall, 0.0, 1.0, ""},
      {"start-up, whole process (median, for reference) / 120 ms", "BM_StartUp/iterations:15/manual_time", "",
       Clock::Wall, 0.120, 1.0, "whole_process_median_s"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printGoals();
  benchmark::Shutdown();
  return 0;
}
