// How layouts name rendering resources: a field or operation argument of type
// std::shared_ptr<Sprite | ReadableTexture | Texture | Material | Shader> takes
// a resource path string ("Surface/100000", "shaders/sprite") loaded through
// Resources (loaders registered by registerRenderTypes()); null clears the
// field. A path that does not load leaves the field as it was, after the
// resource cache's error line.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/render/material.h"
#include "platform/render/readable_texture.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/runtime/arg.h"
#include "platform/runtime/field_traits.h"
#include "platform/runtime/resources.h"

namespace pel {

// The type the cache loads for a field of type R (textures load as readable ones).
template <class R>
using LoadedAs = std::conditional_t<std::is_same_v<R, Texture>, ReadableTexture, R>;

template <class R>
concept LayoutResource = std::is_same_v<R, Sprite> || std::is_same_v<R, Texture> ||
                         std::is_same_v<R, ReadableTexture> || std::is_same_v<R, Material> ||
                         std::is_same_v<R, Shader>;

template <class R>
struct FieldTraits<std::shared_ptr<R>, std::enable_if_t<LayoutResource<R>>> {
  static bool read(JsonRef v, std::shared_ptr<R>& out, LoadContext&) {
    std::string path;
    switch (jsonText(v, path)) {
      case JsonText::Null: return out = nullptr, true;
      case JsonText::Other: return false;
      case JsonText::Text: break;
    }
    std::shared_ptr<R> loaded = Resources::load<LoadedAs<R>>(path);
    if (!loaded) return false;
    out = std::move(loaded);
    return true;
  }
};

template <class R>
struct ArgTraits<std::shared_ptr<R>, std::enable_if_t<LayoutResource<R>>> {
  static bool from(const Arg& a, std::shared_ptr<R>& out) {
    const auto* path = std::get_if<std::string>(&a);
    if (!path) return false;
    std::shared_ptr<R> loaded = Resources::load<LoadedAs<R>>(*path);
    if (!loaded) return false;
    out = std::move(loaded);
    return true;
  }
};

}  // namespace pel
