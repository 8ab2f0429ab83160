#include "platform/runtime/layout.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/field_traits.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {
namespace {
using nlohmann::json;

bool readVec3(const json& node, const char* key, glm::vec3& out) {
  auto it = node.find(key);
  if (it == node.end()) return true;
  LoadContext none(nullptr, nullptr);
  return FieldTraits<glm::vec3>::read(*it, out, none);
}

std::unique_ptr<Object> buildObject(const json& node, Scene* scene, LoadContext& ctx, const std::string& where) {
  if (!node.is_object()) {
    log::error("layout " + where + ": an object entry is not a JSON object");
    return nullptr;
  }
  auto object = std::make_unique<Object>(node.value("name", std::string("Object")));
  object->setDescription(node);
  const std::string at = where + " " + object->name();
  if (auto it = node.find("active"); it != node.end() && it->is_boolean()) object->setActive(it->get<bool>());
  glm::vec3 euler(0.0f);
  if (!readVec3(node, "position", object->transform().localPosition) || !readVec3(node, "rotation", euler) ||
      !readVec3(node, "scale", object->transform().localScale))
    log::error("layout " + at + ": position, rotation and scale must be arrays of three numbers");
  object->transform().setLocalEulerDegrees(euler);
  if (node.value("mainCamera", false) && scene) scene->setMainCameraObject(object.get());
  return object;
}

// Components are added after the object is in its tree, so references and
// getComponentInParent work while fields are set.
void fillComponents(Object& object, const json& node, LoadContext& ctx, const std::string& where) {
  auto comps = node.find("components");
  if (comps == node.end()) return;
  if (!comps->is_array()) {
    log::error("layout " + where + ": \"components\" must be an array");
    return;
  }
  ctx.setSelf(&object);
  for (const json& entry : *comps) {
    const std::string type = entry.is_object() ? entry.value("type", std::string()) : std::string();
    auto component = Registry::make(type);
    if (!component) {
      log::error("layout " + where + ": unknown component type \"" + type + "\"");
      continue;
    }
    Component* raw = component.get();
    if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean()) raw->setEnabled(en->get<bool>());
    object.addComponentBuilt(std::move(component));
    if (auto fields = entry.find("fields"); fields != entry.end() && fields->is_object()) {
      for (auto f = fields->begin(); f != fields->end(); ++f) {
        if (!Registry::setField(*raw, f.key(), f.value(), ctx))
          log::error("layout " + where + ": field " + type + "." + f.key() + " not set");
      }
    }
  }
}

void buildChildren(Object& parent, const json& node, Scene* scene, LoadContext& ctx, const std::string& where) {
  fillComponents(parent, node, ctx, where + "/" + parent.name());
  auto kids = node.find("children");
  if (kids == node.end()) return;
  if (!kids->is_array()) {
    log::error("layout " + where + ": \"children\" must be an array");
    return;
  }
  for (const json& childNode : *kids) {
    auto child = buildObject(childNode, scene, ctx, where);
    if (!child) continue;
    Object* raw = parent.addChild(std::move(child));
    buildChildren(*raw, childNode, scene, ctx, where + "/" + parent.name());
  }
}
}  // namespace

std::unique_ptr<Scene> buildSceneFrom(const std::string& name, const json& layout) {
  const std::string where = "\"" + name + "\"";
  if (!layout.is_object() || !layout.contains("objects") || !layout["objects"].is_array()) {
    log::error("layout " + where + ": not a layout (needs an \"objects\" array)");
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name);
  LoadContext ctx(scene.get(), nullptr);
  for (const json& node : layout["objects"]) {
    auto object = buildObject(node, scene.get(), ctx, where);
    if (!object) continue;
    Object* raw = scene->addRoot(std::move(object));
    buildChildren(*raw, node, scene.get(), ctx, where);
  }
  ctx.resolveAll();
  return scene;
}

std::vector<std::string> sceneNames() {
  std::set<std::string> names;
  for (const std::string& root : paths::resourceRoots()) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/scenes", error))
      if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

std::unique_ptr<Scene> buildScene(const std::string& name) {
  const std::string file = Resources::find("scenes/" + name, {".json"});
  std::string text;
  if (file.empty() || !files::readText(file, text)) {
    log::error("layout \"" + name + "\": no layout file scenes/" + name + ".json");
    return nullptr;
  }
  json layout = json::parse(text, nullptr, false);
  if (layout.is_discarded()) {
    log::error("layout \"" + name + "\": " + file + " is not valid JSON");
    return nullptr;
  }
  return buildSceneFrom(name, layout);
}

Object* buildClone(const json& description, Scene* scene, Object* parent) {
  LoadContext ctx(scene, nullptr);
  const std::string where = "clone";
  auto object = buildObject(description, nullptr, ctx, where);
  if (!object) return nullptr;
  Object* raw = nullptr;
  if (parent) {
    raw = parent->addChild(std::move(object));
  } else if (scene) {
    raw = scene->addRoot(std::move(object));
  } else {
    log::error("runtime: a clone needs a parent or a screen");
    return nullptr;
  }
  buildChildren(*raw, description, scene, ctx, where);
  ctx.resolveAll();
  if (scene && Engine::exists() && Engine::current().scene() == scene) Engine::current().adoptTree(*raw);
  return raw;
}

}  // namespace pel
