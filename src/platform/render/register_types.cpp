/*
 * Wires rendering into the component registry and the resource cache, and holds the loaders that
 * turn files into textures, sprites, shaders and materials. A texture loads in two steps:
 * decodePicture reads pixels and import settings without touching the GPU, then uploadPicture
 * makes the texture from them. Sprites and materials don't decode pictures themselves; they ask
 * Resources for the texture by path, so one cached texture can serve both. A loader reports
 * failure to its caller as a null pointer. The one piece of state kept here is the installed
 * source of decoded pictures, which decodePicture consults before it decodes anything.
 */
#include "platform/render/register_types.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/render/render_log.h"
#include "platform/render/camera.h"
#include "platform/render/detail/import_settings.h"
#include "platform/render/material.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png.h"
#include "platform/render/shader.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {
namespace {
// A picture file decoded, with its import settings: the part of loading a
// texture that needs no graphics context, so it may run on a worker.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  detail::ImportSettings settings;
};

// Being local to the function, the source is built on first use, so a call made during static
// initialization still finds it constructed. It starts empty, which decodePicture tests before
// calling it.
DecodedPictureSource& decodedPictures() {
  static DecodedPictureSource source;
  return source;
}

// May run on a worker, so nothing in here may need a graphics context. The picture travels to
// uploadPicture as an untyped shared pointer; both must agree on DecodedPicture, since nothing
// checks the cast.
Resources::Prepared decodePicture(const std::string& file) {
  auto picture = std::make_shared<DecodedPicture>();
  const DecodedPictureSource& source = decodedPictures();
  if (!source || !source(file, picture->rgba, picture->width, picture->height)) {
    std::vector<std::uint8_t> bytes;
    if (!files::readBytes(file, bytes)) return nullptr;
    if (!png::decodeRgba8(bytes, picture->rgba, picture->width, picture->height)) return nullptr;
  }
  // Read in this step too, so that the file access for the settings stays off the upload step.
  picture->settings = detail::readImportSettings(file);
  return picture;
}

// Consumes the preparation: the pixels are moved into the texture, so the same prepared picture
// can't be uploaded twice.
std::shared_ptr<Resource> uploadPicture(const std::string&, Resources::Prepared prepared) {
  if (!prepared) return nullptr;
  DecodedPicture& picture = *std::static_pointer_cast<DecodedPicture>(prepared);
  std::shared_ptr<ReadableTexture> texture =
      ReadableTexture::fromRgba8(picture.width, picture.height, std::move(picture.rgba), picture.settings.filter,
                                 picture.settings.wrap, picture.settings.readable);
  // A failed creation comes back as a 0 x 0 texture, not as null. Comparing the widths turns that
  // into the null that means a failed load.
  if (texture->width() != picture.width) return nullptr;
  return texture;
}

// The resource path a found file stands for: its place under a resource
// root, without the extension.
std::string resourcePathOf(const std::string& file, const std::string& extension) {
  // The first root that fits wins. With root "assets", the file "assets/ui/a.png" loses 7
  // characters in front and 4 behind, leaving "ui/a". A file with nothing between the two, such as
  // "assets/.png", fails the strict size test. The extension is only measured, not compared.
  for (const std::string& root : paths::resourceRoots()) {
    const std::string prefix = root + "/";
    if (file.rfind(prefix, 0) == 0 && file.size() > prefix.size() + extension.size())
      return file.substr(prefix.size(), file.size() - prefix.size() - extension.size());
  }
  return {};
}

// The picture's size from its PNG header (signature and IHDR); none when the
// file does not start as a PNG does.
std::optional<glm::ivec2> pictureSize(const std::string& file) {
  // 24 bytes reach just past the height: signature at 0, chunk length at 8, chunk type at 12,
  // width at 16, height at 20. Zeroed, so the sizes computed before the checks read defined bytes
  // even when the file is missing or short.
  std::uint8_t head[24] = {};
  std::FILE* f = std::fopen(file.c_str(), "rb");
  const std::size_t read = f ? std::fread(head, 1, sizeof head, f) : 0;
  if (f) std::fclose(f);
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // PNG stores numbers with the high byte first: 00 00 01 2C gives 256 + 44 = 300.
  auto get32 = [&head](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           head[at + 3];
  };
  // The sizes count only once the test below passes. Its upper bound keeps the casts to int from
  // turning negative.
  const std::uint32_t w = get32(16), h = get32(20);
  if (read != sizeof head || !std::equal(std::begin(kSignature), std::end(kSignature), head) ||
      std::memcmp(head + 12, "IHDR", 4) != 0 || w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
    return std::nullopt;
  return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

// A deferred sprite (sprite.h): its size from the picture's header now, its
// texture through the cache (finishing a prefetch, if one ran) at its first
// need. A file without a readable header is loaded at once, so the decoder
// reports what is wrong with it now.
std::shared_ptr<Resource> loadSprite(const std::string& file) {
  const std::string path = resourcePathOf(file, ".png");
  const detail::ImportSettings s = detail::readImportSettings(file);
  if (const std::optional<glm::ivec2> size = pictureSize(file)) {
    const Rect whole{0, 0, static_cast<float>(size->x), static_cast<float>(size->y)};
    // The hold keeps a prefetched decoding for the first need, past the
    // screen's opening (which drops what no load took).
    auto make = [path, hold = Resources::holdPrefetched<ReadableTexture>(path)]() -> std::shared_ptr<Texture> {
      // Goes through the cache by path, so the sprite shares the texture entry with other users of
      // the same picture.
      return Resources::load<ReadableTexture>(path);
    };
    // Without a "rect" in the import file the sprite covers the whole picture, measured from the
    // header alone.
    return Sprite::deferred(*size, path, make, s.rect.value_or(whole), s.pivot, s.pixelsPerUnit, s.border);
  }
  std::shared_ptr<ReadableTexture> texture = Resources::load<ReadableTexture>(path);
  if (!texture) return nullptr;
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Sprite::create(texture, s.rect.value_or(whole), s.pivot, s.pixelsPerUnit, s.border);
}

std::shared_ptr<Resource> loadShader(const std::string& file) { return Shader::fromFile(file); }

std::shared_ptr<Resource> loadMaterial(const std::string& file) {
  std::string text;
  if (!files::readText(file, text)) return nullptr;
  // The last argument turns exceptions off: malformed text yields a discarded value, which is no
  // object and so ends in the error below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string()) {
    log::error(render_log::kMaterialWithoutShader, file);
    return nullptr;
  }
  std::shared_ptr<Shader> shader = Resources::load<Shader>(doc["shader"].get<std::string>());
  if (!shader) return nullptr;
  auto material = Material::create(std::move(shader));
  // Cleared by any property that can't be used. Such a property is skipped while the rest still
  // apply, and a single error line at the end covers them all.
  bool fits = true;
  // A missing section counts as empty and is no error; a section of the wrong type is also treated
  // as empty but clears the flag.
  auto section = [&doc, &fits](const char* key) {
    nlohmann::json part = doc.value(key, nlohmann::json::object());
    if (part.is_object()) return part;
    fits = false;
    return nlohmann::json::object();
  };
  const nlohmann::json textures = section("textures"), floats = section("floats"), vectors = section("vectors");
  for (const auto& [name, value] : textures.items()) {
    std::shared_ptr<ReadableTexture> texture =
        value.is_string() ? Resources::load<ReadableTexture>(value.get<std::string>()) : nullptr;
    // A value that is no string and a texture that fails to load end the same way: the property
    // isn't set.
    if (texture) material->setTexture(name, texture);
    else fits = false;
  }
  for (const auto& [name, value] : floats.items()) {
    if (value.is_number()) material->setFloat(name, value.get<float>());
    else fits = false;
  }
  for (const auto& [name, value] : vectors.items()) {
    // Short arrays leave the remaining components at zero: [1, 0.5] becomes (1, 0.5, 0, 0). More
    // than four entries, or one that isn't a number, drops the whole vector.
    glm::vec4 v(0.0f);
    const bool isVector = value.is_array() && value.size() <= 4 &&
                          std::all_of(value.begin(), value.end(), [](const auto& e) { return e.is_number(); });
    if (!isVector) {
      fits = false;
      continue;
    }
    for (std::size_t i = 0; i < value.size(); ++i) v[static_cast<int>(i)] = value[i].get<float>();
    material->setVector(name, v);
  }
  if (!fits) log::error(render_log::kMaterialPropertiesDropped, file);
  return material;
}
}  // namespace

void registerRenderTypes() {
  Registry::add<Camera>("Camera");
  Registry::add<SpriteRenderer>("SpriteRenderer");
  Registry::add<MeshRenderer>("MeshRenderer");
  Registry::add<MeshHolder>("MeshHolder");
  Registry::add<SortingGroup>("SortingGroup");
  Registry::add<SpriteMask>("SpriteMask");
  // Two resource types share the ".png" extension; the type asked for decides whether the texture
  // steps or loadSprite runs.
  Resources::registerSteps<ReadableTexture>({".png"}, decodePicture, uploadPicture);
  Resources::registerLoader<Sprite>({".png"}, loadSprite);
  Resources::registerLoader<Shader>({".glsl"}, loadShader);
  Resources::registerLoader<Material>({".material.json"}, loadMaterial);
}

// Replaces the previous source; an empty function returns to decoding here. Install it before
// pictures start loading, because a worker may be reading the store and no lock guards it.
void setDecodedPictures(DecodedPictureSource source) { decodedPictures() = std::move(source); }

}  // namespace pel
