/*
 * Gives the shared mask painter its mask path, texture size and fill percentage, the last by
 * reading the working texture pixel by pixel.
 */
#include "painter/paintable.h"

#include <algorithm>
#include <cstdint>

#include "platform/runtime/object.h"
#include "platform/storage/paths.h"
#include "platform/ui/text.h"

void paintable::describe(pel::TypeBuilder<paintable>& t) {
  describeShared(t);
  t.op("checkFillPercent", &paintable::checkFillPercent);
}

std::string paintable::maskFilePath() const {
  return pel::paths::applicationDataFolder() + "/finger scratch/images/mask/" + maskName + ".png";
}

void paintable::chooseTextureSize(float width, float height) {
  aspectRatio = width / height;
  // A 1920 x 1080 picture has aspect 1.777 and gets 355 x 200; the minimum of 1 keeps a very
  // narrow picture from getting a zero width.
  boomSize = {std::max(1, static_cast<int>(aspectRatio * 200.0f)), 200};
}

void paintable::checkFillPercent() {
  if (!workTexture || !workTexture->isReadable()) return;
  const std::int64_t pixels = static_cast<std::int64_t>(workTexture->width()) * workTexture->height();
  if (pixels == 0) return;
  std::int64_t count = 0;
  for (int y = 0; y < workTexture->height(); ++y)
    for (int x = 0; x < workTexture->width(); ++x)
      if (workTexture->getPixel(x, y).a != 0.0f) ++count;
  // With 355 x 200 = 71000 pixels, 70999 painted ones still read 99%.
  const std::int64_t percent = count * 100 / pixels;
  if (UI_percent)
    if (auto* text = UI_percent->getComponent<pel::Text>()) text->text = std::to_string(percent) + "%";
}
