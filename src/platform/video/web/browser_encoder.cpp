// The browser's film encoder: the page's WebCodecs VideoEncoder (VP8), its
// chunks put into a WebM file by a small muxer on the page, written into the
// data folder when the encoder has flushed. The encoder works on its own
// time, so busy() holds the caller back while frames queue up, and the film
// completes a few frames after finish().
#include <emscripten.h>

#include "platform/video/video_encoder.h"
#include "platform/video/video_log.h"

namespace {
// clang-format off
EM_JS(int, pelloriaFilmOpen, (const char* path, int width, int height, int fps), {
  if (typeof VideoEncoder === "undefined" || typeof VideoFrame === "undefined") return 0;
  const film = {path: UTF8ToString(path), width, height, fps, frames: 0, chunks: [], state: 0, error: ""};
  const fail = (why) => { if (film.state < 2) { film.state = 3; film.error = String(why); } };
  try {
    film.encoder = new VideoEncoder({
      output: (chunk) => {
        const data = new Uint8Array(chunk.byteLength);
        chunk.copyTo(data);
        film.chunks.push({data, ms: Math.round(chunk.timestamp / 1000), key: chunk.type === "key"});
      },
      error: fail,
    });
    film.encoder.configure({codec: "vp8", width, height, framerate: fps, bitrate: 6000000});
  } catch (e) {
    return 0;
  }
  Module.pelloriaFilms = Module.pelloriaFilms || [];
  Module.pelloriaFilms.push(film);
  return Module.pelloriaFilms.length;
});

EM_JS(int, pelloriaFilmAddFrame, (int id, const std::uint8_t* rgba, int size), {
  const film = Module.pelloriaFilms[id - 1];
  if (film.state !== 0) return 0;
  const row = film.width * 4;
  const flipped = new Uint8Array(size);
  for (let y = 0; y < film.height; ++y)
    flipped.set(HEAPU8.subarray(rgba + (film.height - 1 - y) * row, rgba + (film.height - y) * row), y * row);
  try {
    const frame = new VideoFrame(flipped, {format: "RGBA", codedWidth: film.width, codedHeight: film.height,
                                           timestamp: Math.round(film.frames * 1e6 / film.fps),
                                           duration: Math.round(1e6 / film.fps)});
    film.encoder.encode(frame, {keyFrame: film.frames % (film.fps * 2) === 0});
    frame.close();
  } catch (e) {
    film.state = 3;
    film.error = String(e);
    return 0;
  }
  ++film.frames;
  return 1;
});

EM_JS(int, pelloriaFilmBusy, (int id), {
  const film = Module.pelloriaFilms[id - 1];
  return film.state === 0 && film.encoder.encodeQueueSize > 2 ? 1 : 0;
});

EM_JS(void, pelloriaFilmFinish, (int id), {
  const film = Module.pelloriaFilms[id - 1];
  if (film.state !== 0) return;
  film.state = 1;
  // EBML: an element is its id, its size as an 8-byte number and its payload.
  const bytes = (list) => { const out = []; for (const part of list) for (const b of part) out.push(b); return out; };
  const uint = (value, length) => { const out = []; for (let i = length - 1; i >= 0; --i) out.push(Math.floor(value / 2 ** (8 * i)) & 255); return out; };
  const size = (n) => [1].concat(uint(n, 7));
  const el = (id, payload) => bytes([uint(id, id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1), size(payload.length), payload]);
  const text = (s) => Array.from(new TextEncoder().encode(s));
  const float64 = (v) => { const b = new DataView(new ArrayBuffer(8)); b.setFloat64(0, v); return Array.from(new Uint8Array(b.buffer)); };
  film.encoder.flush().then(() => {
    film.encoder.close();
    const header = el(0x1A45DFA3, bytes([el(0x4286, [1]), el(0x42F7, [1]), el(0x42F2, [4]), el(0x42F3, [8]),
                                         el(0x4282, text("webm")), el(0x4287, [2]), el(0x4285, [2])]));
    const info = el(0x1549A966, bytes([el(0x2AD7B1, uint(1000000, 3)), el(0x4D80, text("pelloria")),
                                       el(0x5741, text("pelloria")), el(0x4489, float64(film.frames * 1000 / film.fps))]));
    const video = el(0xE0, bytes([el(0xB0, uint(film.width, 2)), el(0xBA, uint(film.height, 2))]));
    const tracks = el(0x1654AE6B, el(0xAE, bytes([el(0xD7, [1]), el(0x73C5, [1]), el(0x83, [1]),
                                                  el(0x86, text("V_VP8")), el(0x23E383, uint(Math.round(1e9 / film.fps), 4)), video])));
    // A cluster opens at each key frame, so block times stay small.
    const clusters = [];
    let cluster = null;
    for (const chunk of film.chunks) {
      if (!cluster || chunk.key) { cluster = {start: chunk.ms, blocks: []}; clusters.push(cluster); }
      const relative = chunk.ms - cluster.start;
      cluster.blocks.push(el(0xA3, bytes([[0x81], uint(relative & 0xFFFF, 2), [chunk.key ? 0x80 : 0], chunk.data])));
    }
    const body = bytes([info, tracks].concat(clusters.map((c) => el(0x1F43B675, bytes([el(0xE7, uint(c.start, 4))].concat(c.blocks))))));
    const file = new Uint8Array(bytes([header, el(0x18538067, body)]));
    const part = film.path + ".part";
    FS.writeFile(part, file);
    FS.rename(part, film.path);
    film.chunks = [];
    film.state = 2;
  }).catch((e) => {
    film.state = 3;
    film.error = String(e);
    try { FS.unlink(film.path + ".part"); } catch (ignored) {}
  });
});

EM_JS(int, pelloriaFilmState, (int id), { return Module.pelloriaFilms[id - 1].state; });

EM_JS(void, pelloriaFilmClose, (int id), {
  const film = Module.pelloriaFilms[id - 1];
  if (film.state !== 2) {
    film.state = 3;
    try { film.encoder.close(); } catch (ignored) {}
  }
  film.chunks = [];
  Module.pelloriaFilms[id - 1] = {state: 3};
});
// clang-format on

class BrowserEncoder final : public pel::VideoEncoder {
 public:
  BrowserEncoder(int id, std::string path, int width, int height)
      : id_(id), path_(std::move(path)), width_(width), height_(height) {}
  ~BrowserEncoder() override { pelloriaFilmClose(id_); }

  bool addFrame(std::span<const std::uint8_t> rgba) override {
    if (state() != State::Writing) return false;
    if (rgba.size() != static_cast<std::size_t>(width_) * height_ * 4 ||
        !pelloriaFilmAddFrame(id_, rgba.data(), static_cast<int>(rgba.size()))) {
      pel::log::error(pel::video_log::kFrameRefused, path_);
      failed_ = true;
      return false;
    }
    ++frames_;
    return true;
  }
  void finish() override {
    if (state() == State::Writing) pelloriaFilmFinish(id_);
  }
  State state() const override {
    if (failed_) return State::Failed;
    switch (pelloriaFilmState(id_)) {
      case 0: return State::Writing;
      case 1: return State::Finishing;
      case 2: return State::Done;
      default:
        if (!reported_) {
          pel::log::error(pel::video_log::kNotFinished, path_);
          reported_ = true;
        }
        return State::Failed;
    }
  }
  bool busy() const override { return pelloriaFilmBusy(id_) != 0; }
  int frames() const override { return frames_; }

 private:
  int id_;
  std::string path_;
  int width_;
  int height_;
  int frames_ = 0;
  bool failed_ = false;
  mutable bool reported_ = false;
};

}  // namespace

namespace pel {

std::unique_ptr<VideoEncoder> VideoEncoder::open(const std::string& path, int width, int height, int fps) {
  if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0) {
    log::error(video_log::kBadSize, std::to_string(width) + " x " + std::to_string(height));
    return nullptr;
  }
  const int id = pelloriaFilmOpen(path.c_str(), width, height, fps);
  if (!id) {
    log::error(video_log::kNoEncoder, "this browser has no video encoder");
    return nullptr;
  }
  return std::make_unique<BrowserEncoder>(id, path, width, height);
}

std::string VideoEncoder::fileExtension() { return ".webm"; }

}  // namespace pel
