/*
 * Synthesises the scratch sound and packs it as a WAV file in memory. White noise passes through
 * two band-pass filters, is shaped by a drifting envelope and decaying crackles, is closed into a
 * loop, and is then scaled to a fixed peak. The random draws happen in a fixed order from a fixed
 * seed, so adding or moving one changes the whole sound.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace content {
namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// Biquad band-pass (constant peak gain), as in the usual audio cookbook.
struct BandPass {
  BandPass(double centre, double q) {
    const double w = 2.0 * kPi * centre / kRate, alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double operator()(double x) {
    // This filter's b1 is zero, so x1 has no term here and is kept only to become x2.
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

std::vector<float> scratch() {
  // 57,600 samples are kept, and 2,880 more are generated as the tail for the crossfade.
  const int length = kRate * 12 / 10, fade = kRate * 6 / 100;
  Random random(0x5c7a7c4ull);
  BandPass body(2800.0, 0.7), grit(6500.0, 1.4);
  std::vector<double> out(static_cast<std::size_t>(length + fade));
  double envelope = 0.6, target = 0.6, click = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The grain: a slowly wandering loudness, renewed every 15 ms or so,
    // and now and then a short crackle.
    if (i % 720 == 0) target = random.range(0.35, 1.0);
    // Closes 0.4% of the gap per sample, a time constant of 250 samples or about 5 ms, so a new
    // target never makes the loudness jump.
    envelope += (target - envelope) * 0.004;
    if (random.unit() < 60.0 / kRate) click = random.range(0.6, 1.0);
    // The crackle halves about every 46 samples, roughly 1 ms.
    click *= 0.985;
    const double noise = random.range(-1.0, 1.0);
    out[i] = body(noise) * envelope + grit(noise) * (0.25 + click);
  }
  // Loop: the extra tail fades into the start.
  for (int i = 0; i < fade; ++i) {
    const double t = static_cast<double>(i) / fade;
    // At i = 0 the result is exactly out[length], the sample that originally followed the last one
    // kept, so wrapping round continues the waveform. By the end of the fade the original start
    // has taken over.
    out[static_cast<std::size_t>(i)] = out[static_cast<std::size_t>(i)] * t + out[static_cast<std::size_t>(length + i)] * (1.0 - t);
  }
  out.resize(static_cast<std::size_t>(length));
  double peak = 0.0;
  for (double v : out) peak = std::max(peak, std::abs(v));
  std::vector<float> samples(out.size());
  // The loudest sample lands at 0.5 in size, half of full scale.
  for (std::size_t i = 0; i < out.size(); ++i) samples[i] = static_cast<float>(0.5 * out[i] / peak);
  return samples;
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
// The array type accepts only four-character literals; their closing zero is not written.
void tag(std::vector<std::uint8_t>& b, const char (&t)[5]) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

}  // namespace

std::vector<std::uint8_t> wavFile(const std::vector<float>& samples, int sampleRate) {
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + data);
  tag(b, "RIFF");
  // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples.
  put32(b, 36 + data);
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: one channel of two bytes per sample.
  put32(b, static_cast<std::uint32_t>(sampleRate * 2));
  put16(b, 2);
  put16(b, 16);
  tag(b, "data");
  put32(b, data);
  for (float s : samples) {
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // Going through int16_t and uint16_t turns a negative sample into its 16-bit two's complement
    // pattern, so -1 becomes 0xFFFF.
    put16(b, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
  }
  return b;
}

std::vector<Sound> sounds() { return {{"sound/scratch", wavFile(scratch(), kRate)}}; }

}  // namespace content
