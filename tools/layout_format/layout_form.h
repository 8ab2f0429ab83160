// The written form of a screen layout (content/scenes/*.json): the JSON the
// loader reads, laid out so that a change to one component is a change to one
// line. The document and every object's "objects"/"children" array and
// "components" array open a line per element, indented by nesting; every
// component, and every other member, is written compactly on its line.
// Members keep their order; values are written as nlohmann::ordered_json
// writes them, so the loader reads exactly what it read before.
#pragma once

#include <optional>
#include <string>

namespace pel::layout_form {

// `text` in the written form, or nothing when it is not a JSON document.
std::optional<std::string> format(const std::string& text);

}  // namespace pel::layout_form
