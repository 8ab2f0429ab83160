#include "platform/render/register_types.h"

#include <algorithm>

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

DecodedPictureSource& decodedPictures() {
  static DecodedPictureSource source;
  return source;
}

Resources::Prepared decodePicture(const std::string& file) {
  auto picture = std::make_shared<DecodedPicture>();
  const DecodedPictureSource& source = decodedPictures();
  if (!source || !source(file, picture->rgba, picture->width, picture->height)) {
    std::vector<std::uint8_t> bytes;
    if (!files::readBytes(file, bytes)) return nullptr;
    if (!png::decodeRgba8(bytes, picture->rgba, picture->width, picture->height)) return nullptr;
  }
  picture->settings = detail::readImportSettings(file);
  return picture;
}

std::shared_ptr<Resource> uploadPicture(const std::string&, Resources::Prepared prepared) {
  if (!prepared) return nullptr;
  DecodedPicture& picture = *std::static_pointer_cast<DecodedPicture>(prepared);
  std::shared_ptr<ReadableTexture> texture =
      ReadableTexture::fromRgba8(picture.width, picture.height, std::move(picture.rgba), picture.settings.filter,
                                 picture.settings.wrap, picture.settings.readable);
  if (texture->width() != picture.width) return nullptr;
  return texture;
}

// The resource path a found file stands for: its place under a resource
// root, without the extension.
std::string resourcePathOf(const std::string& file, const std::string& extension) {
  for (const std::string& root : paths::resourceRoots()) {
    const std::string prefix = root + "/";
    if (file.rfind(prefix, 0) == 0 && file.size() > prefix.size() + extension.size())
      return file.substr(prefix.size(), file.size() - prefix.size() - extension.size());
  }
  return {};
}

std::shared_ptr<Resource> loadSprite(const std::string& file) {
  const std::string path = resourcePathOf(file, ".png");
  std::shared_ptr<ReadableTexture> texture = Resources::load<ReadableTexture>(path);
  if (!texture) return nullptr;
  const detail::ImportSettings s = detail::readImportSettings(file);
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Sprite::create(texture, s.rect.value_or(whole), s.pivot, s.pixelsPerUnit, s.border);
}

std::shared_ptr<Resource> loadShader(const std::string& file) { return Shader::fromFile(file); }

std::shared_ptr<Resource> loadMaterial(const std::string& file) {
  std::string text;
  if (!files::readText(file, text)) return nullptr;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string()) {
    log::error(render_log::kMaterialWithoutShader, file);
    return nullptr;
  }
  std::shared_ptr<Shader> shader = Resources::load<Shader>(doc["shader"].get<std::string>());
  if (!shader) return nullptr;
  auto material = Material::create(std::move(shader));
  bool fits = true;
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
    if (texture) material->setTexture(name, texture);
    else fits = false;
  }
  for (const auto& [name, value] : floats.items()) {
    if (value.is_number()) material->setFloat(name, value.get<float>());
    else fits = false;
  }
  for (const auto& [name, value] : vectors.items()) {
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
  Resources::registerSteps<ReadableTexture>({".png"}, decodePicture, uploadPicture);
  Resources::registerLoader<Sprite>({".png"}, loadSprite);
  Resources::registerLoader<Shader>({".glsl"}, loadShader);
  Resources::registerLoader<Material>({".material.json"}, loadMaterial);
}

void setDecodedPictures(DecodedPictureSource source) { decodedPictures() = std::move(source); }

}  // namespace pel
