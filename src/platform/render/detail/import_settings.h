// Internal to platform/render: a picture's import file (format in
// register_types.h), read with defaults for whatever it does not say.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace pel::detail {

struct ImportSettings {
  float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
  glm::vec2 pivot{0.5f, 0.5f};
  std::optional<Rect> rect;  // the whole texture when absent
  glm::vec4 border{0.0f};
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;
  bool readable = true;
};

// The settings beside the picture file `pictureFile` ("a/b.png" reads
// "a/b.import.json"); defaults when there is no such file, and after an
// error line when it cannot be used.
ImportSettings readImportSettings(const std::string& pictureFile);

}  // namespace pel::detail
