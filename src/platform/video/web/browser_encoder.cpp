// The browser's film encoder: the page's WebCodecs VideoEncoder, H.264 where
// the browser offers it (asked once, soon after the program starts) and VP8 otherwise,
// its chunks put into an MP4 or a WebM file by a small muxer on the page and
// written into the data folder when the encoder has flushed. The encoder works
// on its own time, so busy() holds the caller back while frames queue up, and
// the film completes a few frames after finish().
#include <emscripten.h>

#include "platform/video/video_encoder.h"
#include "platform/video/video_log.h"

namespace {
// clang-format off
// Asks the browser whether its encoder offers H.264 (in the AVC form an MP4
// file holds); the answer comes later, into Module.pelloriaFilmMp4.
EM_JS(void, pelloriaFilmProbe, (), {
  if (Module.pelloriaFilmProbed) return;
  Module.pelloriaFilmProbed = true;
  Module.pelloriaFilmMp4 = false;
  if (typeof VideoEncoder === "undefined" || !VideoEncoder.isConfigSupported) return;
  VideoEncoder.isConfigSupported({codec: "avc1.420028", width: 720, height: 1080, framerate: 30, bitrate: 6000000,
                                  avc: {format: "avc"}})
      .then((answer) => { Module.pelloriaFilmMp4 = answer.supported === true; })
      .catch(() => {});
});

EM_JS(int, pelloriaFilmMp4, (), { return Module.pelloriaFilmMp4 === true ? 1 : 0; });

EM_JS(int, pelloriaFilmOpen, (const char* path, int width, int height, int fps, int mp4), {
  if (typeof VideoEncoder === "undefined" || typeof VideoFrame === "undefined") return 0;
  const film = {path: UTF8ToString(path), width, height, fps, mp4: mp4 !== 0, frames: 0, chunks: [], state: 0,
                error: "", description: null};
  const fail = (why) => { if (film.state < 2) { film.state = 3; film.error = String(why); } };
  try {
    film.encoder = new VideoEncoder({
      output: (chunk, metadata) => {
        const data = new Uint8Array(chunk.byteLength);
        chunk.copyTo(data);
        film.chunks.push({data, us: chunk.timestamp, ms: Math.round(chunk.timestamp / 1000), key: chunk.type === "key"});
        const description = metadata && metadata.decoderConfig && metadata.decoderConfig.description;
        if (description)
          film.description = new Uint8Array(ArrayBuffer.isView(description) ? description.buffer.slice(
              description.byteOffset, description.byteOffset + description.byteLength) : description.slice(0));
      },
      error: fail,
    });
    if (film.mp4) {
      // Baseline profile at the lowest level that holds the picture at this rate.
      const blocks = Math.ceil(width / 16) * Math.ceil(height / 16);
      const levels = [[0x1f, 3600, 108000], [0x20, 5120, 216000], [0x28, 8192, 245760], [0x2a, 8704, 522240],
                      [0x32, 22080, 589824], [0x33, 36864, 983040], [0x34, 36864, 2073600]];
      const level = (levels.find(([, most, rate]) => blocks <= most && blocks * fps <= rate) || levels[levels.length - 1])[0];
      film.encoder.configure({codec: "avc1.4200" + level.toString(16).padStart(2, "0"), width, height, framerate: fps,
                              bitrate: 6000000, avc: {format: "avc"}});
    } else {
      film.encoder.configure({codec: "vp8", width, height, framerate: fps, bitrate: 6000000});
    }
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
  // The film as a WebM file: VP8 blocks in one cluster per key frame.
  const webm = () => {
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
    return new Uint8Array(bytes([header, el(0x18538067, body)]));
  };
  // The film as an MP4 file: the movie's description first (so it plays while
  // it downloads), then every sample in one chunk; one video track whose
  // samples are the encoder's chunks, timed from their timestamps.
  const mp4 = () => {
    if (!film.description || film.chunks.length === 0) throw new Error("the encoder described no H.264 stream");
    const join = (parts) => {
      let length = 0;
      for (const part of parts) length += part.length;
      const out = new Uint8Array(length);
      let at = 0;
      for (const part of parts) { out.set(part, at); at += part.length; }
      return out;
    };
    const u32 = (v) => [(v >>> 24) & 255, (v >>> 16) & 255, (v >>> 8) & 255, v & 255];
    const u16 = (v) => [(v >>> 8) & 255, v & 255];
    const zeros = (n) => new Array(n).fill(0);
    const box = (type, ...parts) => {
      const body = join(parts.map((p) => (p instanceof Uint8Array ? p : Uint8Array.from(p))));
      return join([Uint8Array.from(u32(body.length + 8).concat(Array.from(type, (c) => c.charCodeAt(0)))), body]);
    };
    const fullBox = (type, flags, ...parts) => box(type, [0, (flags >> 16) & 255, (flags >> 8) & 255, flags & 255], ...parts);
    const matrix = [].concat(u32(0x10000), u32(0), u32(0), u32(0), u32(0x10000), u32(0), u32(0), u32(0), u32(0x40000000));
    // Track time in thousandths of a frame: a chunk at frame i starts at tick 1000 i.
    const scale = film.fps * 1000;
    const ticks = film.chunks.map((c) => Math.round(c.us * film.fps / 1000));
    const deltas = ticks.map((t, i) => (i + 1 < ticks.length ? ticks[i + 1] - t : 1000));
    const duration = deltas.reduce((sum, d) => sum + d, 0);
    const movieDuration = Math.round(duration * 1000 / scale);
    const runs = [];
    for (const d of deltas) {
      if (runs.length && runs[runs.length - 1][1] === d) ++runs[runs.length - 1][0];
      else runs.push([1, d]);
    }
    const keys = [];
    film.chunks.forEach((c, i) => { if (c.key) keys.push(i + 1); });
    const n = film.chunks.length;
    const ftyp = box("ftyp", Array.from("isom", (c) => c.charCodeAt(0)), u32(512),
                     Array.from("isomiso2avc1mp41", (c) => c.charCodeAt(0)));
    const moov = (dataAt) => box("moov",
      fullBox("mvhd", 0, u32(0), u32(0), u32(1000), u32(movieDuration), u32(0x10000), u16(0x100), zeros(10), matrix,
              zeros(24), u32(2)),
      box("trak",
        fullBox("tkhd", 3, u32(0), u32(0), u32(1), u32(0), u32(movieDuration), zeros(8), u16(0), u16(0), u16(0), u16(0),
                matrix, u32(film.width * 65536), u32(film.height * 65536)),
        box("mdia",
          fullBox("mdhd", 0, u32(0), u32(0), u32(scale), u32(duration), u16(0x55c4), u16(0)),
          fullBox("hdlr", 0, u32(0), Array.from("vide", (c) => c.charCodeAt(0)), zeros(12),
                  Array.from("VideoHandler", (c) => c.charCodeAt(0)), [0]),
          box("minf",
            fullBox("vmhd", 1, zeros(8)),
            box("dinf", fullBox("dref", 0, u32(1), fullBox("url ", 1))),
            box("stbl",
              fullBox("stsd", 0, u32(1),
                box("avc1", zeros(6), u16(1), zeros(16), u16(film.width), u16(film.height), u32(0x480000), u32(0x480000),
                    u32(0), u16(1), zeros(32), u16(0x18), u16(0xffff), box("avcC", film.description))),
              fullBox("stts", 0, u32(runs.length), [].concat(...runs.map(([count, d]) => u32(count).concat(u32(d))))),
              fullBox("stss", 0, u32(keys.length), [].concat(...keys.map(u32))),
              fullBox("stsc", 0, u32(1), u32(1), u32(n), u32(1)),
              fullBox("stsz", 0, u32(0), u32(n), [].concat(...film.chunks.map((c) => u32(c.data.length)))),
              fullBox("stco", 0, u32(1), u32(dataAt)))))));
    // The description's size does not depend on where the samples start.
    const head = ftyp.length + moov(0).length;
    const samples = join(film.chunks.map((c) => c.data));
    return join([ftyp, moov(head + 8), Uint8Array.from(u32(samples.length + 8).concat([0x6d, 0x64, 0x61, 0x74])), samples]);
  };
  film.encoder.flush().then(() => {
    film.encoder.close();
    const file = film.mp4 ? mp4() : webm();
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

// The browser is asked soon after the program starts, long before a film is
// made: in a task of its own (asking costs the page's thread a moment), not
// in the start-up's.
[[maybe_unused]] const bool probed = (emscripten_async_call([](void*) { pelloriaFilmProbe(); }, nullptr, 0), true);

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
  const int id = pelloriaFilmOpen(path.c_str(), width, height, fps, pelloriaFilmMp4());
  if (!id) {
    log::error(video_log::kNoEncoder, "this browser has no video encoder");
    return nullptr;
  }
  return std::make_unique<BrowserEncoder>(id, path, width, height);
}

std::string VideoEncoder::fileExtension() {
  pelloriaFilmProbe();
  return pelloriaFilmMp4() ? ".mp4" : ".webm";
}

}  // namespace pel
