/*
 * Maps a pattern index to its renderer through one table, and wraps each index in a job that
 * renders the full sheet once and shrinks that same image into the miniature.
 */
#include "patterns.h"

#include "pattern_sheets.h"
#include "sizes.h"

namespace content {
namespace {

struct Sheet {
  const char* name;
  Image (*render)(int width, int height);
};

// A row's position is the pattern index and sets its id, so moving rows changes which picture an
// id names: silver, at index 3, is 200003.
constexpr Sheet kSheets[kPatternCount] = {
    {"rainbow", rainbowSheet},     {"holographic", holographicSheet}, {"gold", goldSheet},
    {"silver", silverSheet},       {"neon grid", neonSheet},          {"galaxy", galaxySheet},
    {"aurora", auroraSheet},       {"confetti", confettiSheet},       {"candy stripes", candySheet},
    {"ocean", oceanSheet},
};

}  // namespace

Image renderPattern(int index, int width, int height) { return kSheets[index].render(width, height); }

std::string patternName(int index) { return kSheets[index].name; }

std::vector<PictureJob> patternJobs() {
  std::vector<PictureJob> jobs;
  for (int i = 0; i < kPatternCount; ++i) {
    jobs.push_back([i] {
      const std::string id = std::to_string(kFirstPatternId + i);
      Image sheet = renderPattern(i, kPictureWidth, kPictureHeight);
      // Shrink before the sheet is moved into the result below, since the move gives up its
      // pixels.
      Image mini = sheet.downscaled(kPatternMiniWidth, kPatternMiniHeight);
      std::vector<Picture> out;
      out.push_back({"ptnImg/" + id, std::move(sheet)});
      out.push_back({"ptnImg/mini/" + id, std::move(mini)});
      return out;
    });
  }
  return jobs;
}

}  // namespace content
