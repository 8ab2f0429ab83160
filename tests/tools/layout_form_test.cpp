// The layouts' written form: what the loader reads is unchanged, a component
// is one line, and the form is a fixed point.
#include "layout_form.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using pel::layout_form::format;

// Checks format() on JSON held in the test: the exact text it writes, whether the parsed values
// survive, whether a second pass changes anything, and what it refuses. Values are compared by
// parsing both sides, so differences in spacing or escapes don't count there. linesOf() splits a
// result so that its line count can be checked.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const char* const kNested = R"({
 "objects": [
  {
   "name": "Canvas",
   "components": [
    {"type": "RectTransform"},
    {
     "type": "CanvasScaler",
     "fields": {"referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}
    }
   ],
   "children": [
    {"name": "Button", "active": false, "components": [{"type": "Button", "fields": {"onClick": [{"op": "go"}]}}]}
   ],
   "position": [0, -1.5135, 216.0]
  },
  {"name": "Empty", "components": [], "children": []}
 ]
})";

TEST(LayoutFormTest, WritesEachObjectAndComponentOnItsOwnLineAndKeepsEveryValue) {
  const auto written = format(kNested);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written,
            "{\"objects\": [\n"
            " {\"name\": \"Canvas\", \"components\": [\n"
            "  {\"type\": \"RectTransform\"},\n"
            "  {\"type\": \"CanvasScaler\", \"fields\": {\"referenceResolution\": [540, 960], "
            "\"matchWidthOrHeight\": 0.5}}\n"
            " ], \"children\": [\n"
            "  {\"name\": \"Button\", \"active\": false, \"components\": [\n"
            "   {\"type\": \"Button\", \"fields\": {\"onClick\": [{\"op\": \"go\"}]}}\n"
            "  ]}\n"
            " ], \"position\": [0, -1.5135, 216.0]},\n"
            " {\"name\": \"Empty\", \"components\": [], \"children\": []}\n"
            "]}\n");
  // The literal above pins the layout and the key order; this parse checks the values apart from
  // spacing.
  EXPECT_EQ(nlohmann::json::parse(*written), nlohmann::json::parse(kNested));
}

TEST(LayoutFormTest, TheWrittenFormIsAFixedPoint) {
  const auto once = format(kNested);
  ASSERT_TRUE(once);
  const auto twice = format(*once);
  ASSERT_TRUE(twice);
  EXPECT_EQ(*twice, *once);
}

TEST(LayoutFormTest, NumbersAndStringsReadBackExactly) {
  // 3.0000000000000004 is the next double above 3, so writing fewer than 17 significant digits
  // would read back as 3 and fail.
  const std::string text = R"({"objects": [{"name": "a\"b\u00e9", "position": [1e-7, 0.1, 3.0000000000000004, -0]}]})";
  const auto written = format(text);
  ASSERT_TRUE(written);
  const auto before = nlohmann::json::parse(text);
  const auto after = nlohmann::json::parse(*written);
  EXPECT_EQ(after, before);
  // One line opens the list, one holds the whole object, which has no components to break it up,
  // and one closes. The final newline adds no fourth line, since getline yields nothing after it.
  EXPECT_EQ(linesOf(*written).size(), 3u);
}

TEST(LayoutFormTest, TextThatIsNotJsonIsRefused) {
  // Nothing, an unclosed object, a trailing comma and plain words each give an empty result.
  for (const char* text : {"", "{", "{\"objects\": [1,]}", "not json"}) {
    EXPECT_FALSE(format(text)) << text;
  }
}

}  // namespace
