#include "layout_form.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace pel::layout_form {
namespace {

using json = nlohmann::ordered_json;

// Members whose arrays hold objects (screen objects or components) that get a
// line each.
bool opensLines(const std::string& key) {
  return key == "objects" || key == "children" || key == "components";
}

// One value on one line, with a space after each comma and colon.
void writeCompact(const json& value, std::string& out) {
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ", ";
      first = false;
      out += json(key).dump();
      out += ": ";
      writeCompact(member, out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) out += ", ";
      writeCompact(value[i], out);
    }
    out += ']';
  } else {
    out += value.dump();
  }
}

void writeNode(const json& node, int depth, std::string& out);

// An array of objects, one element a line at `depth`; the closing bracket on a
// line of its own one level out.
void writeLines(const json& array, int depth, std::string& out) {
  out += "[\n";
  for (std::size_t i = 0; i < array.size(); ++i) {
    out.append(static_cast<std::size_t>(depth), ' ');
    writeNode(array[i], depth, out);
    if (i + 1 < array.size()) out += ',';
    out += '\n';
  }
  out.append(static_cast<std::size_t>(depth - 1), ' ');
  out += ']';
}

// An object whose line-opening members are laid out over lines, the rest
// compact; a component (no such member) stays on one line.
void writeNode(const json& node, int depth, std::string& out) {
  if (!node.is_object()) {
    writeCompact(node, out);
    return;
  }
  out += '{';
  bool first = true;
  for (const auto& [key, member] : node.items()) {
    if (!first) out += ", ";
    first = false;
    out += json(key).dump();
    out += ": ";
    const bool objectArray = opensLines(key) && member.is_array() && !member.empty() &&
                             std::all_of(member.begin(), member.end(), [](const json& e) { return e.is_object(); });
    if (objectArray) {
      writeLines(member, depth + 1, out);
    } else {
      writeCompact(member, out);
    }
  }
  out += '}';
}

}  // namespace

std::optional<std::string> format(const std::string& text) {
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return std::nullopt;
  std::string out;
  writeNode(document, 0, out);
  out += '\n';
  return out;
}

}  // namespace pel::layout_form
