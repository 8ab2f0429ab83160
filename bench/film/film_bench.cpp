// The film of the longest recording, made the way the scratch screen makes it:
// the app's own screen "S_fingerEdit" from its layout on a 540 x 960 headless
// context, the selected picture's strokes file holding a recording of
// StrokeRecording::kMaxEvents line events (the longest a recording gets), and
// "Film" (FilmExport) run frame by frame, each frame presented as the headless
// app does, until the film is written and shared:
//   Film/1   the whole film: the replay's drawing, each step's artwork read
//            back, converted and encoded, then the second of the ending;
//   Film/0   the replay alone (the same frames, nothing filmed), to see what
//            the film adds to it.
// Counters: the film's length in seconds and frames, read back with FFmpeg's
// demuxer, and seconds of making per second of film (the goal: at most 1,
// that is a 15 s film made in under 15 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "app/register_types.h"
#include "engine/scratch_card.h"
#include "engine/stroke_recording.h"
#include "platform/ads/local/test_ad_service.h"
#include "platform/input/input.h"
#include "platform/render/headless_context.h"
#include "platform/render/scene_drawing.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "screens/scratch/film_export.h"
#include "screens/scratch/time_lapse.h"
#include "state/util_SaveData.h"

namespace {

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

// Lines of one finger and now and then a second, new strokes now and then,
// over a card of `size` pixels: the longest recording a player can make.
pel::StrokeRecording longestRecording(glm::vec2 size) {
  pel::StrokeRecording r;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  glm::vec2 at[2] = {size * glm::vec2(0.4f, 0.5f), size * glm::vec2(0.2f, 0.3f)};
  int frame = 0;
  for (std::size_t i = 0; i < pel::StrokeRecording::kMaxEvents; ++i) {
    const int finger = unit(rng) < 0.1f ? 1 : 0;
    if (unit(rng) < 0.7f) ++frame;
    const glm::vec2 from = at[finger];
    at[finger] = glm::clamp(from + glm::vec2(unit(rng) - 0.5f, unit(rng) - 0.5f) * 24.0f, glm::vec2(0.0f), size);
    r.add({pel::StrokeEvent::Kind::Line, frame, 0, 0, {1.0f, 1.0f}, from, at[finger]}, unit(rng) < 0.01f);
  }
  return r;
}

struct FilmFile {
  double seconds = 0;
  int frames = 0;
};

FilmFile readFilm(const std::string& path) {
  FilmFile film;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return film;
  if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0) {
    const AVStream* stream = format->streams[0];
    film.frames = static_cast<int>(stream->nb_frames);
    film.seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  }
  avformat_close_input(&format);
  return film;
}

// The scratch screen of the app with the longest recording loaded.
class FilmScreen {
 public:
  FilmScreen() {
    context_ = pel::HeadlessContext::create(kScreenWidth, kScreenHeight);
    context_->makeCurrent();
    pel::screen::setSize(kScreenWidth, kScreenHeight);
    char pattern[] = "/tmp/pelloria-film-bench-XXXXXX";
    data_ = ::mkdtemp(pattern) ? pattern : "/tmp/pelloria-film-bench";
    pel::paths::setDataFolder(data_);
    pel::prefs().deleteAll();
    pel::prefs().setFile(data_ + "/preferences.json");
    pel::app::registerAllTypes();
    util_SaveData::g_selectItemID = 100000;
    util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
    util_SaveData::g_isFirstAcc = 0;
    pel::setShareSheet(&shares_);
    pel::input().reset();
    pel::input().setTouchSupported(true);
    engine_ = std::make_unique<pel::Engine>();
    pel::attachInput(*engine_);
    pel::installSceneDrawing(*engine_);
    ads_.install();
    ads_.attach(*engine_);
    ok_ = engine_->openSceneNow("S_fingerEdit");
    if (!ok_) return;
    frame();
    film_ = engine_->scene()->findFirst<pel::FilmExport>(true);
    lapse_ = engine_->scene()->findFirst<pel::TimeLapse>(true);
    ok_ = film_ && lapse_ && film_->Card && film_->Card->RenderTarget && film_->Card->RenderTarget->width() > 0;
    if (!ok_) return;
    // The strokes file beside the selected picture's state, read as a load reads it.
    const glm::vec2 size(film_->Card->RenderTarget->width(), film_->Card->RenderTarget->height());
    const std::string strokes = lapse_->strokesPath();
    ok_ = !strokes.empty() && pel::files::createFolder(std::filesystem::path(strokes).parent_path().string()) &&
          pel::files::writeBytes(strokes, longestRecording(size).encode());
    if (!ok_) return;
    lapse_->LoadStrokes();
    ok_ = lapse_->recording().events().size() == pel::StrokeRecording::kMaxEvents;
  }
  ~FilmScreen() {
    ads_.detach();
    engine_.reset();
    pel::Resources::clear();
    pel::setShareSheet(nullptr);
    pel::input().reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  bool ok() const { return ok_; }
  void frame() {
    engine_->runFrame(1.0 / 60.0);
    context_->present();
  }
  // Films the recording (or only replays it); false when no film came out.
  bool run(bool filmed) {
    const std::size_t shared = shares_.shares.size();
    if (filmed)
      film_->ExportFilm();
    else
      lapse_->Replay();
    if (!lapse_->replaying()) return false;
    while (film_->filming() || lapse_->replaying()) frame();
    return !filmed || shares_.shares.size() == shared + 1;
  }
  int width() const { return film_->Card->RenderTarget->width(); }
  int height() const { return film_->Card->RenderTarget->height(); }

 private:
  std::unique_ptr<pel::HeadlessContext> context_;
  std::string data_;
  pel::RecordingShareSheet shares_;
  pel::ads::TestAdService ads_;
  std::unique_ptr<pel::Engine> engine_;
  pel::FilmExport* film_ = nullptr;
  pel::TimeLapse* lapse_ = nullptr;
  bool ok_ = false;
};

void BM_Film(benchmark::State& state) {
  const bool filmed = state.range(0) != 0;
  FilmScreen screen;
  if (!screen.ok()) {
    state.SkipWithError("the scratch screen with the longest recording could not be made");
    return;
  }
  double wall = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!screen.run(filmed)) {
      state.SkipWithError("no film was made");
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["card_width"] = screen.width();
  state.counters["card_height"] = screen.height();
  if (filmed) {
    const FilmFile film = readFilm(pel::FilmExport::filmPath());
    state.counters["film_s"] = film.seconds;
    state.counters["film_frames"] = film.frames;
    // Seconds of making per second of film, from the mean wall time per film.
    state.counters["s_per_film_s"] =
        film.seconds > 0 ? wall / static_cast<double>(state.iterations()) / film.seconds : 0.0;
  }
  double load[1] = {0.0};
  getloadavg(load, 1);
  state.counters["load_average"] = load[0];
}
BENCHMARK(BM_Film)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
