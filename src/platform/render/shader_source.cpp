/*
 * Splits a shader file at its marker lines and assembles complete vertex and fragment texts for
 * each pass. parseShaderSource() reads line by line, with the current section deciding which Chunk
 * receives the code, while blend markers change the current pass's state. Each Chunk remembers the
 * file line it starts on, and a second loop over the passes joins header, shared code, prelude and
 * stage with #line directives. The first error ends parsing and leaves no passes in the result.
 */
#include "platform/render/shader_source.h"

#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

namespace pel {
namespace {
constexpr const char* kVertexHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "layout(location = 0) in vec3 pel_Position;\n"
    "layout(location = 1) in vec2 pel_TexCoord;\n"
    "layout(location = 2) in vec4 pel_Color;\n"
    "uniform mat4 pel_MatrixMVP;\n";
constexpr const char* kFragmentHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "layout(location = 0) out vec4 pel_FragColor;\n";

// Consecutive lines of one part of the file, remembering where they start.
struct Chunk {
  int firstLine = 0;
  std::string text;
  void add(int line, std::string_view code) {
    // Stage markers set firstLine beforehand, so this takes effect only for shared and prelude
    // code, at its first line.
    if (text.empty() && firstLine == 0) firstLine = line;
    text.append(code);
    text.push_back('\n');
  }
  std::string withLine() const {
    // File lines count from 1, so 0 means that nothing was added and no marker was seen.
    if (firstLine == 0) return {};
    return "#line " + std::to_string(firstLine) + "\n" + text;
  }
};

struct PassChunks {
  Chunk prelude, vertex, fragment;
  BlendState blend;
};

// The returned views point into the line and last only as long as its text does. Counting '\r' as
// a blank lets markers match in files with CRLF line ends.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<BlendFactor> factorNamed(std::string_view name) {
  static const std::array<std::pair<std::string_view, BlendFactor>, 10> names{{
      {"Zero", BlendFactor::Zero}, {"One", BlendFactor::One}, {"SrcColor", BlendFactor::SrcColor},
      {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor}, {"SrcAlpha", BlendFactor::SrcAlpha},
      {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha}, {"DstColor", BlendFactor::DstColor},
      {"OneMinusDstColor", BlendFactor::OneMinusDstColor}, {"DstAlpha", BlendFactor::DstAlpha},
      {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
  }};
  for (const auto& [n, f] : names)
    if (n == name) return f;
  return std::nullopt;
}

std::optional<BlendOp> opNamed(std::string_view name) {
  static const std::array<std::pair<std::string_view, BlendOp>, 5> names{{
      {"Add", BlendOp::Add}, {"Subtract", BlendOp::Subtract}, {"ReverseSubtract", BlendOp::ReverseSubtract},
      {"Min", BlendOp::Min}, {"Max", BlendOp::Max},
  }};
  for (const auto& [n, o] : names)
    if (n == name) return o;
  return std::nullopt;
}

// Applies "#pragma blend ..." words; returns an error text or "".
std::string readBlend(const std::vector<std::string_view>& w, BlendState& blend) {
  if (w.size() == 3 && w[2] == "off") {
    blend.enabled = false;
    return {};
  }
  if (w.size() != 4 && w.size() != 6) return "blend wants \"off\" or 2 or 4 factors";
  std::array<BlendFactor, 4> f{};
  for (std::size_t i = 2; i < w.size(); ++i) {
    auto factor = factorNamed(w[i]);
    if (!factor) return "unknown blend factor \"" + std::string(w[i]) + "\"";
    f[i - 2] = *factor;
  }
  blend.enabled = true;
  blend.src = f[0];
  blend.dst = f[1];
  // Two factors serve colour and alpha alike: "One Zero" gives srcAlpha One and dstAlpha Zero.
  blend.srcAlpha = w.size() == 6 ? f[2] : f[0];
  blend.dstAlpha = w.size() == 6 ? f[3] : f[1];
  return {};
}

std::string readBlendOp(const std::vector<std::string_view>& w, BlendState& blend) {
  if (w.size() != 3) return "blendop wants one operation or [property]";
  std::string_view arg = w[2];
  // An empty "[]" fails the size test and is reported as an unknown operation.
  if (arg.size() > 2 && arg.front() == '[' && arg.back() == ']') {
    blend.opProperty = std::string(arg.substr(1, arg.size() - 2));
    return {};
  }
  auto op = opNamed(arg);
  if (!op) return "unknown blend operation \"" + std::string(arg) + "\"";
  blend.op = *op;
  // Clearing the property lets a later fixed operation replace an earlier [property] line.
  blend.opProperty.clear();
  return {};
}
}  // namespace

BlendOp blendOpFromValue(float value) {
  // Rounds to the nearest whole number, so 1.6 selects value 2, while 7 or -3 falls back to Add.
  const long n = std::lround(value);
  return n >= 0 && n <= 4 ? static_cast<BlendOp>(n) : BlendOp::Add;
}

ShaderSource parseShaderSource(const std::string& text) {
  ShaderSource result;
  Chunk shared;
  std::vector<PassChunks> passes(1);
  enum class Section { Shared, Prelude, Vertex, Fragment } section = Section::Shared;
  auto fail = [&](int line, const std::string& why) {
    result.passes.clear();
    result.error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
    return result;
  };

  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const auto w = words(raw);
    // Fetched anew for each line, because emplace_back() below can move the passes in memory.
    PassChunks& pass = passes.back();
    Chunk* target = section == Section::Shared    ? &shared
                    : section == Section::Prelude ? &pass.prelude
                    : section == Section::Vertex  ? &pass.vertex
                                                  : &pass.fragment;
    if (w.size() < 2 || w[0] != "#pragma") {
      target->add(line, raw);
      continue;
    }
    if (w[1] == "vertex" || w[1] == "fragment") {
      if ((w[1] == "vertex" ? pass.vertex.firstLine : pass.fragment.firstLine) != 0)
        return fail(line, "a second " + std::string(w[1]) + " stage in one pass");
      section = w[1] == "vertex" ? Section::Vertex : Section::Fragment;
      (section == Section::Vertex ? pass.vertex : pass.fragment).firstLine = line + 1;
    } else if (w[1] == "pass") {
      passes.emplace_back();
      section = Section::Prelude;
    } else if (w[1] == "blend" || w[1] == "blendop") {
      std::string why = w[1] == "blend" ? readBlend(w, pass.blend) : readBlendOp(w, pass.blend);
      if (!why.empty()) return fail(line, why);
      target->add(line, "");  // keeps the line numbering of what follows
    } else {
      target->add(line, raw);
    }
  }

  for (std::size_t i = 0; i < passes.size(); ++i) {
    const PassChunks& p = passes[i];
    if (p.vertex.firstLine == 0 || p.fragment.firstLine == 0)
      return fail(0, "pass " + std::to_string(i) + " lacks a " +
                            (p.vertex.firstLine == 0 ? "\"#pragma vertex\"" : "\"#pragma fragment\"") +
                            " stage");
    const std::string common = shared.withLine() + p.prelude.withLine();
    // The header goes first because #version must come before any other code.
    result.passes.push_back({kVertexHeader + common + p.vertex.withLine(),
                             kFragmentHeader + common + p.fragment.withLine(), p.blend});
  }
  return result;
}

}  // namespace pel
