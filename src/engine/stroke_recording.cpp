/*
 * Keeps a capped list of stroke events in frame order and converts it to and from bytes. encode()
 * writes a header and then chunks, each led by its event count, payload size and checksum. Events
 * are coded as differences from the event before, held in a Previous that putEvent() and
 * readEvent() must advance alike. decode() empties its target, picks the text or binary reader by
 * the first bytes, and on malformed input returns false with the events accepted so far kept.
 * Dropped strokes wait on a stack from which they can be restored until a new stroke begins.
 */
#include "engine/stroke_recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/engine_log.h"

namespace pel {
namespace {

constexpr const char* kTextHeader = "pelloria-strokes 1";
// Four bytes naming the format, the version, and a byte that must be 0. decodeBinary() checks the
// name apart from the rest, to tell a foreign file from another version.
constexpr std::uint8_t kMagic[] = {'P', 'S', 'T', 'K', 2, 0};
// Surface points lie within the picture, a few thousand pixels at most; a
// brush scale is a small factor.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxScale = 1.0e3f;

// The bits of a float and back (the browser's library has no std::bit_cast).
std::uint32_t bitsOf(float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
float floatOf(std::uint32_t bits) {
  float v = 0.0f;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Head byte of an event.
constexpr std::uint8_t kKindBits = 0x03, kModeBit = 0x04, kStrokeBit = 0x08, kFrameShift = 4, kScaleBit = 0x40,
                       kContinuesBit = 0x80;
// Two bits in the head byte; the value 3 is left over and refused on reading. A line with mode 1,
// one frame on, in the same stroke and scale, starting where the last event ended, has the head
// 0x01 | 0x04 | 0x10 | 0x80 = 0x95.
enum FrameCode : std::uint8_t { kSameFrame = 0, kNextFrame = 1, kFrameFollows = 2 };

bool inRange(float v, float limit) { return std::isfinite(v) && std::abs(v) <= limit; }

// 32-bit FNV-1a, whose multiplication is meant to wrap. The result is stored in files, so a change
// here would make existing recordings read as damaged.
std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// Seven bits per byte, lowest first, the top bit set on all but the last: 300 becomes 0xAC 0x02.
void putVarint(std::vector<std::uint8_t>& out, std::uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Lowest byte first whatever the machine's own order, as Reader::u32() expects.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A coordinate as the zigzag difference of its float bits from `from`'s.
void putCoordinate(std::vector<std::uint8_t>& out, float v, float from) {
  // The unsigned subtraction may wrap and still loses nothing. Close floats of one sign have close
  // bits, so the codes are short: a step to the next bit pattern up is stored as 2, one down as 1.
  const auto d = static_cast<std::int32_t>(bitsOf(v) - bitsOf(from));
  putVarint(out, (static_cast<std::uint32_t>(d) << 1) ^ static_cast<std::uint32_t>(d >> 31));
}

// Reads bytes of one chunk's payload; every read fails past its end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return at_ == bytes_.size(); }
  std::size_t at() const { return at_; }
  bool byte(std::uint8_t& v) {
    if (at_ >= bytes_.size()) return false;
    v = bytes_[at_++];
    return true;
  }
  bool varint(std::uint32_t& v) {
    v = 0;
    // Five bytes at most, enough for 32 bits; a fifth byte that still asks for more is refused.
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint8_t b = 0;
      if (!byte(b)) return false;
      v |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool u32(std::uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool f32(float& v) {
    std::uint32_t bits = 0;
    if (!u32(bits)) return false;
    v = floatOf(bits);
    return true;
  }
  bool coordinate(float& v, float from) {
    std::uint32_t z = 0;
    if (!varint(z)) return false;
    // Undoes the zigzag: 2 gives 1, and 1 gives all bits set, which is -1 in the wrapping
    // addition. The result can be any bit pattern, NaN included, so readEvent() checks the range
    // afterwards.
    const std::uint32_t d = (z >> 1) ^ (0u - (z & 1u));
    v = floatOf(bitsOf(from) + d);
    return true;
  }
  std::span<const std::uint8_t> take(std::size_t n) {
    // Compared by subtraction because at_ never passes the size, while at_ + n could wrap. Too few
    // bytes give an empty span and leave the position unchanged.
    if (bytes_.size() - at_ < n) return {};
    const auto part = bytes_.subspan(at_, n);
    at_ += n;
    return part;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// What an event is coded against: the event before it.
struct Previous {
  // These starting values are part of the format: encode() and decodeBinary() both begin from
  // them, so changing one alters what the first event in a file means.
  int frame = 0;
  int stroke = 0;
  glm::vec2 scale{1.0f};
  glm::vec2 end{0.0f};
};

void putEvent(std::vector<std::uint8_t>& out, const StrokeEvent& e, Previous& p) {
  const std::size_t head = out.size();
  std::uint8_t bits = static_cast<std::uint8_t>(e.kind == StrokeEvent::Kind::Hole   ? 0
                                                : e.kind == StrokeEvent::Kind::Line ? 1
                                                                                    : 2);
  // A placeholder, since the flags are known only once the fields are written. The optional fields
  // follow in the order stroke, frame, scale, start, end, which readEvent() relies on.
  out.push_back(0);
  if (e.mode == 1) bits |= kModeBit;
  if (e.stroke != p.stroke) {
    bits |= kStrokeBit;
    putVarint(out, static_cast<std::uint32_t>(e.stroke - p.stroke));
  }
  const int frames = e.frame - p.frame;
  if (frames == 0 || frames == 1) {
    bits |= static_cast<std::uint8_t>((frames == 0 ? kSameFrame : kNextFrame) << kFrameShift);
  } else {
    bits |= static_cast<std::uint8_t>(kFrameFollows << kFrameShift);
    putVarint(out, static_cast<std::uint32_t>(frames));
  }
  p.frame = e.frame;
  p.stroke = e.stroke;
  if (e.kind != StrokeEvent::Kind::Fill) {
    if (e.scale != p.scale) {
      bits |= kScaleBit;
      putU32(out, bitsOf(e.scale.x));
      putU32(out, bitsOf(e.scale.y));
      p.scale = e.scale;
    }
    // Bits are compared rather than values, so that 0.0 and -0.0 count as different and the start
    // reads back exactly.
    if (bitsOf(e.a.x) == bitsOf(p.end.x) && bitsOf(e.a.y) == bitsOf(p.end.y)) {
      bits |= kContinuesBit;
    } else {
      putCoordinate(out, e.a.x, p.end.x);
      putCoordinate(out, e.a.y, p.end.y);
    }
    if (e.kind == StrokeEvent::Kind::Line) {
      putCoordinate(out, e.b.x, e.a.x);
      putCoordinate(out, e.b.y, e.a.y);
    }
    // A fill leaves scale and end alone, so the event after it is still coded against the last
    // hole or line.
    p.end = e.kind == StrokeEvent::Kind::Line ? e.b : e.a;
  }
  out[head] = bits;
}

// One event from `in`; false when the bytes are no event.
bool readEvent(Reader& in, StrokeEvent& e, Previous& p) {
  std::uint8_t bits = 0;
  if (!in.byte(bits)) return false;
  const int kind = bits & kKindBits;
  const int frameCode = (bits >> kFrameShift) & 3;
  if (kind == 3 || frameCode == 3) return false;
  e = StrokeEvent{};
  e.kind = kind == 0 ? StrokeEvent::Kind::Hole : kind == 1 ? StrokeEvent::Kind::Line : StrokeEvent::Kind::Fill;
  e.mode = (bits & kModeBit) ? 1 : 0;
  std::uint32_t n = 0;
  if (bits & kStrokeBit) {
    // A step of 0 is refused because putEvent() omits the field in that case.
    if (!in.varint(n) || n == 0 || n > 1u << 30) return false;
  }
  e.stroke = p.stroke + static_cast<int>(n);
  n = frameCode == kFrameFollows ? 0u : static_cast<std::uint32_t>(frameCode);
  if (frameCode == kFrameFollows && (!in.varint(n) || n > 1u << 30)) return false;
  e.frame = p.frame + static_cast<int>(n);
  // Strokes count from 1 but Previous starts at 0, so the first event of a file must carry a
  // stroke step.
  if (e.stroke < 1 || e.frame < p.frame || e.stroke > (1 << 30) || e.frame > (1 << 30)) return false;
  if (e.kind != StrokeEvent::Kind::Fill) {
    if (bits & kScaleBit) {
      if (!in.f32(p.scale.x) || !in.f32(p.scale.y)) return false;
      if (!inRange(p.scale.x, kMaxScale) || !inRange(p.scale.y, kMaxScale)) return false;
    }
    e.scale = p.scale;
    e.a = p.end;
    if (!(bits & kContinuesBit) && (!in.coordinate(e.a.x, p.end.x) || !in.coordinate(e.a.y, p.end.y))) return false;
    e.b = e.a;
    if (e.kind == StrokeEvent::Kind::Line && (!in.coordinate(e.b.x, e.a.x) || !in.coordinate(e.b.y, e.a.y)))
      return false;
    for (float v : {e.a.x, e.a.y, e.b.x, e.b.y})
      if (!inRange(v, kMaxCoordinate)) return false;
    p.end = e.b;
  } else if (bits & (kModeBit | kScaleBit | kContinuesBit)) {
    // canonical() gives fills mode 0, so a recorded fill has none of these bits.
    return false;
  }
  p.frame = e.frame;
  p.stroke = e.stroke;
  return true;
}

// One form per event, so that a file reads back equal to what was recorded:
// a hole's second point is its first, a fill has no mode, scale or points.
StrokeEvent canonical(StrokeEvent e) {
  if (e.kind == StrokeEvent::Kind::Hole) e.b = e.a;
  if (e.kind == StrokeEvent::Kind::Fill) {
    e.mode = 0;
    e.scale = glm::vec2(1.0f);
    e.a = e.b = glm::vec2(0.0f);
  }
  return e;
}

}  // namespace

void StrokeRecording::clear() {
  events_.clear();
  dropped_.clear();
  strokes_ = 0;
  complete_ = true;
}

void StrokeRecording::add(StrokeEvent event, bool newStroke) {
  // Once an event has been refused, nothing is taken until clear(), even if dropping a stroke
  // makes room; the recording ends early instead of having a gap.
  if (!complete_) return;
  if (events_.size() >= kMaxEvents) {
    complete_ = false;
    log::info(engine_log::kRecordingFull);
    return;
  }
  if (newStroke || strokes_ == 0) {
    // dropLastStroke() does not lower this count: after stroke 3 is dropped, the next new stroke
    // is 4. Starting one also gives up the strokes waiting to be restored.
    ++strokes_;
    dropped_.clear();
  }
  event = canonical(event);
  event.stroke = strokes_;
  // Frames may not go backwards, as both decoders refuse that: frame 9 after frame 12 is stored as
  // 12.
  if (!events_.empty() && event.frame < events_.back().frame) event.frame = events_.back().frame;
  events_.push_back(event);
}

bool StrokeRecording::dropLastStroke() {
  if (events_.empty()) return false;
  const int last = events_.back().stroke;
  std::vector<StrokeEvent> stroke;
  while (!events_.empty() && events_.back().stroke == last) {
    // Events come off the back, so each goes in at the front to keep the stroke in its recorded
    // order.
    stroke.insert(stroke.begin(), events_.back());
    events_.pop_back();
  }
  dropped_.push_back(std::move(stroke));
  return true;
}

bool StrokeRecording::restoreStroke() {
  if (dropped_.empty()) return false;
  for (StrokeEvent e : dropped_.back()) {
    // The list may have moved on to later frames since the drop, so the rule that frames never go
    // backwards is applied again.
    if (!events_.empty() && e.frame < events_.back().frame) e.frame = events_.back().frame;
    events_.push_back(e);
  }
  dropped_.pop_back();
  return true;
}

std::vector<std::uint8_t> StrokeRecording::encode() const {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  std::vector<std::uint8_t> payload;
  // Carried across chunks, so a chunk can be read only after those before it. An empty recording
  // is the six header bytes alone, which decode as an empty recording.
  Previous previous;
  for (std::size_t first = 0; first < events_.size(); first += kChunkEvents) {
    const std::size_t count = std::min(kChunkEvents, events_.size() - first);
    // Built apart from the output because its size and checksum are written ahead of it.
    payload.clear();
    for (std::size_t i = first; i < first + count; ++i) putEvent(payload, events_[i], previous);
    putVarint(out, static_cast<std::uint32_t>(count));
    putVarint(out, static_cast<std::uint32_t>(payload.size()));
    putU32(out, fnv1a(payload));
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return out;
}

bool StrokeRecording::decode(std::span<const std::uint8_t> file, const std::string& source, StrokeRecording& out) {
  out.clear();
  const std::string text(kTextHeader);
  if (file.size() >= text.size() && std::equal(text.begin(), text.end(), file.begin()))
    return decodeText(std::string(file.begin(), file.end()), source, out);
  return decodeBinary(file, source, out);
}

bool StrokeRecording::decodeBinary(std::span<const std::uint8_t> file, const std::string& source,
                                   StrokeRecording& out) {
  auto fail = [&](const std::string& why, std::size_t at) {
    log::error(engine_log::kRecordingMalformed,
               source + " at byte " + std::to_string(at) + ": " + why + "; " + std::to_string(out.events_.size()) +
                   " events kept");
    return false;
  };
  if (file.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::begin(kMagic) + 4, file.begin()))
    return fail("not a stroke file", 0);
  if (file[4] != kMagic[4] || file[5] != 0) return fail("a stroke file of an unknown version", 4);
  Reader in(file.subspan(sizeof kMagic));
  Previous previous;
  std::vector<StrokeEvent> chunk;
  while (!in.done()) {
    const std::size_t at = sizeof kMagic + in.at();
    std::uint32_t count = 0, size = 0, check = 0;
    if (!in.varint(count) || !in.varint(size) || !in.u32(check)) return fail("cut off", at);
    // Checked before any event is read, so the count from the file cannot push the list past
    // kMaxEvents.
    if (count == 0 || count > kChunkEvents || out.events_.size() + count > kMaxEvents)
      return fail("more strokes than a recording keeps", at);
    const std::span<const std::uint8_t> payload = in.take(size);
    // take() gives an empty span when bytes are lacking. A size of 0 cannot hold the one or more
    // events counted, as each has at least its head byte.
    if (payload.size() != size || size == 0) return fail("cut off", at);
    if (fnv1a(payload) != check) return fail("damaged", at);
    // A chunk counts whole or not at all.
    Reader events(payload);
    Previous next = previous;
    chunk.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      StrokeEvent e;
      if (!readEvent(events, e, next)) return fail("an entry that is no stroke", at);
      chunk.push_back(canonical(e));
    }
    // Bytes left over after the counted events refuse the whole chunk.
    if (!events.done()) return fail("an entry that is no stroke", at);
    out.events_.insert(out.events_.end(), chunk.begin(), chunk.end());
    previous = next;
    // Lets add() continue the numbering after the last stroke read.
    out.strokes_ = previous.stroke;
  }
  return true;
}

bool StrokeRecording::decodeText(const std::string& text, const std::string& source, StrokeRecording& out) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 1;
  auto fail = [&](const std::string& why) {
    log::error(engine_log::kRecordingMalformed, source + " line " + std::to_string(lineNumber) + ": " + why + "; " +
                                                    std::to_string(out.events_.size()) + " events kept");
    return false;
  };
  std::getline(lines, line);
  if (line != kTextHeader) return fail("not a stroke file");
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    StrokeEvent e;
    std::vector<double> n;
    double v = 0;
    while (words >> v) n.push_back(v);
    // Reading that stops at a word such as "on" has not reached the line's end, which sets it
    // apart from a line that ran out of numbers.
    if (!words.eof()) return fail("not a number");
    for (double x : n)
      if (!std::isfinite(x) || std::abs(x) > kMaxCoordinate) return fail("a value out of range");
    // Frame and stroke for a fill; a hole adds mode, two scales and a point, 7 in all; a line adds
    // its end point, 9. A blank line has no kind and is refused as unknown.
    const std::size_t want = kind == "fill" ? 2 : kind == "hole" ? 7 : kind == "line" ? 9 : 0;
    if (want == 0) return fail("unknown entry \"" + kind + "\"");
    if (n.size() != want) return fail("wrong count of numbers");
    e.kind = kind == "fill" ? StrokeEvent::Kind::Fill : kind == "hole" ? StrokeEvent::Kind::Hole : StrokeEvent::Kind::Line;
    // The range check above keeps these casts defined. Comparing back catches fractions: 2.5
    // becomes 2, which differs.
    e.frame = static_cast<int>(n[0]);
    e.stroke = static_cast<int>(n[1]);
    if (n[0] != e.frame || n[1] != e.stroke || e.frame < 0 || e.stroke < 1) return fail("a frame or stroke is no count");
    if (!out.events_.empty() && (e.frame < out.events_.back().frame || e.stroke < out.events_.back().stroke))
      return fail("frames or strokes go backwards");
    if (e.kind != StrokeEvent::Kind::Fill) {
      if (n[2] != 0 && n[2] != 1) return fail("the mode is neither 0 nor 1");
      e.mode = static_cast<int>(n[2]);
      e.scale = {static_cast<float>(n[3]), static_cast<float>(n[4])};
      if (std::abs(e.scale.x) > kMaxScale || std::abs(e.scale.y) > kMaxScale) return fail("a brush scale out of range");
      e.a = {static_cast<float>(n[5]), static_cast<float>(n[6])};
      if (e.kind == StrokeEvent::Kind::Line) e.b = {static_cast<float>(n[7]), static_cast<float>(n[8])};
    }
    if (out.events_.size() >= kMaxEvents) return fail("more strokes than a recording keeps");
    // Each line counts by itself here, so a failure further down keeps this event, whereas the
    // binary form drops the whole chunk.
    out.events_.push_back(canonical(e));
    out.strokes_ = e.stroke;
  }
  return true;
}

}  // namespace pel
