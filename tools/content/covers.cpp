/*
 * Returns a list of jobs that draw the covers when run. Each item's job draws border and subject
 * into one LineArt and derives four pictures from it, so they agree line for line. The item jobs
 * share only the default sheet.
 */
#include "covers.h"

#include <string>

#include "cover_subjects.h"
#include "ornaments.h"
#include "patterns.h"
#include "sizes.h"

namespace content {
namespace {

using Subject = void (*)(LineArt&);

// Item id kFirstItemId + k shows kSubjects[k].
constexpr Subject kSubjects[kItemCount] = {
    drawCat,      drawFish,         drawHouse, drawTree,  drawStar,     drawFlower, drawButterfly, drawBird,
    drawMoonAndStars, drawRocket,  drawHeart, drawCar,   drawSailboat, drawMountain, drawOwl,     drawElephant,
};

// The default pattern, made once and shared read-only by the cover jobs.
const Image& defaultSheet() {
  // A local static is initialised once, even when several threads arrive here together.
  static const Image sheet = renderPattern(0, kPictureWidth, kPictureHeight);
  return sheet;
}

}  // namespace

std::vector<PictureJob> coverJobs() {
  std::vector<PictureJob> jobs;
  for (int k = 0; k < kItemCount; ++k) {
    // k is captured by value because the job runs after the loop has ended.
    jobs.push_back([k] {
      LineArt art(kPictureWidth, kPictureHeight);
      coverBorder(art);
      kSubjects[k](art);
      const std::string id = std::to_string(kFirstItemId + k);
      std::vector<Picture> out;
      out.push_back({"Surface/" + id, composeCover(art)});
      // The border alone, so that lineWeights() can give its pixels weight 0.
      LineArt border(kPictureWidth, kPictureHeight);
      coverBorder(border);
      out.push_back({"Surface/lines/" + id, lineWeights(art, border)});
      Image revealed = composeRevealed(art, defaultSheet());
      // The tile must be made before revealed is moved away below.
      out.push_back({"Surface/mini/" + id, revealed.downscaled(kGalleryMiniWidth, kGalleryMiniHeight)});
      out.push_back({"Surface/color/" + id, std::move(revealed)});
      return out;
    });
  }
  jobs.push_back([] { return std::vector<Picture>{{"blckCover", plainCover(kPictureWidth, kPictureHeight)}}; });
  return jobs;
}

}  // namespace content
