#include "platform/runtime/layout.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/layout_log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/field_traits.h"
#include "platform/runtime/json_ref.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/runtime_log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/type_info.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace pel {
namespace {
using nlohmann::json;
using Document = std::shared_ptr<const json>;

// True when `root` nests no deeper than `limit` levels; measured without
// recursion, so no depth can exhaust the stack here.
bool nestsWithin(const json& root, int limit) {
  // The root counts as level 1, and plain values are never measured. With limit 2, [[1]] passes
  // because its arrays sit at levels 1 and 2, while [[[]]] fails at level 3.
  std::vector<std::pair<const json*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > limit) return false;
    for (const json& child : *node) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

// Reads member `key` of `node` when it is there: false after an error line
// naming `where` and the member when it has another JSON type.
template <class T>
bool member(const json& node, const char* key, T& out, const std::string& where, const char* expected) {
  auto it = node.find(key);
  if (it == node.end()) return true;
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>) fits = it->is_boolean();
  else fits = it->is_string();
  if (!fits) {
    log::error(layout_log::kMemberType, where + ": \"" + key + "\" must be " + expected);
    return false;
  }
  out = it->template get<T>();
  return true;
}

bool readVec3(const json& node, const char* key, glm::vec3& out) {
  auto it = node.find(key);
  if (it == node.end()) return true;
  LoadContext none(nullptr, nullptr);
  return FieldTraits<glm::vec3>::read(jsonRef(*it), out, none);
}

std::unique_ptr<Object> buildObject(const Document& doc, const json& node, Scene* scene, const std::string& where) {
  if (!node.is_object()) {
    log::error(layout_log::kObjectNotAnObject, where);
    return nullptr;
  }
  std::string name = "Object";
  member(node, "name", name, where + " (an object)", "a string");
  auto object = std::make_unique<Object>(name);
  object->setDescription(Document(doc, &node));
  const std::string at = where + " " + object->name();
  bool active = true;
  if (member(node, "active", active, at, "true or false")) object->setActive(active);
  glm::vec3 euler(0.0f);
  if (!readVec3(node, "position", object->transform().localPosition) || !readVec3(node, "rotation", euler) ||
      !readVec3(node, "scale", object->transform().localScale))
    log::error(layout_log::kBadTransform, at);
  object->transform().setLocalEulerDegrees(euler);
  bool mainCamera = false;
  member(node, "mainCamera", mainCamera, at, "true or false");
  if (mainCamera && scene) scene->setMainCameraObject(object.get());
  return object;
}

// Components are added after the object is in its tree, so references and
// getComponentInParent work while fields are set.
void fillComponents(Object& object, const json& node, LoadContext& ctx, const std::string& where) {
  auto comps = node.find("components");
  if (comps == node.end()) return;
  if (!comps->is_array()) {
    log::error(layout_log::kComponentsNotArray, where);
    return;
  }
  ctx.setSelf(&object);
  for (const json& entry : *comps) {
    if (!entry.is_object()) {
      log::error(layout_log::kComponentNotAnObject, where);
      continue;
    }
    std::string type;
    if (!member(entry, "type", type, where, "a component type name")) continue;
    auto component = makeComponent(type);
    if (!component) {
      log::error(layout_log::kUnknownType, where + ": \"" + type + "\"");
      continue;
    }
    Component* raw = component.get();
    bool enabled = true;
    if (member(entry, "enabled", enabled, where + " " + type, "true or false")) raw->setEnabled(enabled);
    object.addComponentBuilt(std::move(component));
    auto fields = entry.find("fields");
    if (fields == entry.end()) continue;
    if (!fields->is_object()) {
      log::error(layout_log::kFieldsNotObject, where + ": " + type);
      continue;
    }
    for (auto f = fields->begin(); f != fields->end(); ++f) {
      if (!Registry::setField(*raw, f.key(), jsonRef(f.value()), ctx))
        log::error(layout_log::kFieldNotSet, where + ": " + type + "." + f.key());
    }
  }
}

void buildChildren(const Document& doc, Object& parent, const json& node, Scene* scene, LoadContext& ctx,
                   const std::string& where) {
  fillComponents(parent, node, ctx, where + "/" + parent.name());
  auto kids = node.find("children");
  if (kids == node.end()) return;
  if (!kids->is_array()) {
    log::error(layout_log::kChildrenNotArray, where);
    return;
  }
  for (const json& childNode : *kids) {
    auto child = buildObject(doc, childNode, scene, where);
    if (!child) continue;
    Object* raw = parent.addChild(std::move(child));
    buildChildren(doc, *raw, childNode, scene, ctx, where + "/" + parent.name());
  }
}

// Every string in the components' fields of `node` and its children that may
// be a resource path (object references start with '/'), leaving out the
// objects the layout hides ("active": false) with all they hold: a screen
// does not show them when it opens, and the sprites they name are decoded
// when first needed or after the first frame (sprite.h).
void collectPaths(const json& node, bool inFields, std::set<std::string>& out) {
  if (node.is_string()) {
    const std::string& text = node.get_ref<const std::string&>();
    if (inFields && !text.empty() && text.front() != '/') out.insert(text);
  } else if (node.is_array()) {
    for (const json& item : node) collectPaths(item, inFields, out);
  } else if (node.is_object()) {
    if (!inFields) {
      const auto active = node.find("active");
      if (active != node.end() && active->is_boolean() && !active->get<bool>()) return;
    }
    for (const auto& [key, value] : node.items()) collectPaths(value, inFields || key == "fields", out);
  }
}

// Starts decoding the resources a layout names on the workers, so a screen's
// pictures are read side by side rather than one after another as it is built.
void prefetchResources(const json& layout) {
  // The set drops repeats, so a picture used by many objects is requested once.
  std::set<std::string> paths;
  collectPaths(layout, false, paths);
  Resources::prefetch({paths.begin(), paths.end()});
}

// The layout document of screen `name`; discarded after an error line.
json readLayout(const std::string& name) {
  const std::string file = Resources::find("scenes/" + name, {".json"});
  std::string text;
  if (file.empty() || !files::readText(file, text)) {
    log::error(layout_log::kNoLayoutFile, "scenes/" + name + ".json");
    return json(json::value_t::discarded);
  }
  json layout = json::parse(text, nullptr, false);
  if (layout.is_discarded()) log::error(layout_log::kNotJson, file);
  return layout;
}
}  // namespace

std::unique_ptr<Scene> buildSceneFrom(const std::string& name, json layout) {
  const std::string where = "\"" + name + "\"";
  if (!nestsWithin(layout, kMaxLayoutDepth)) {
    log::error(layout_log::kTooDeep, where + ": more than " + std::to_string(kMaxLayoutDepth) + " levels");
    return nullptr;
  }
  if (!layout.is_object() || !layout.contains("objects") || !layout["objects"].is_array()) {
    log::error(layout_log::kNotALayout, where);
    return nullptr;
  }
  prefetchResources(layout);
  const Document doc = std::make_shared<const json>(std::move(layout));
  auto scene = std::make_unique<Scene>(name);
  LoadContext ctx(scene.get(), nullptr);
  for (const json& node : doc->at("objects")) {
    auto object = buildObject(doc, node, scene.get(), where);
    if (!object) continue;
    Object* raw = scene->addRoot(std::move(object));
    buildChildren(doc, *raw, node, scene.get(), ctx, where);
  }
  ctx.resolveAll();
  return scene;
}

std::vector<std::string> sceneNames() {
  std::set<std::string> names;
  for (const std::string& root : paths::resourceRoots()) {
    std::error_code error;
    // With the error code, a root that has no scenes folder yields an empty range instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/scenes", error))
      if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

std::unique_ptr<Scene> buildScene(const std::string& name) {
  json layout = readLayout(name);
  if (layout.is_discarded()) return nullptr;
  return buildSceneFrom(name, std::move(layout));
}

void prefetchScene(const std::string& name) {
  json layout;
  {
    LogHold quiet;  // buildScene() reports a layout it cannot read
    layout = readLayout(name);
  }
  // A layout that is too deep is skipped without a message, since buildSceneFrom() logs it.
  if (!layout.is_discarded() && nestsWithin(layout, kMaxLayoutDepth)) prefetchResources(layout);
}

Object* buildClone(const Document& description, Scene* scene, Object* parent) {
  if (!description) return nullptr;
  LoadContext ctx(scene, nullptr);
  const std::string where = "clone";
  auto object = buildObject(description, *description, nullptr, where);
  if (!object) return nullptr;
  Object* raw = nullptr;
  if (parent) {
    raw = parent->addChild(std::move(object));
  } else if (scene) {
    raw = scene->addRoot(std::move(object));
  } else {
    log::error(runtime_log::kCloneWithoutParent);
    return nullptr;
  }
  buildChildren(description, *raw, *description, scene, ctx, where);
  ctx.resolveAll();
  if (scene && Engine::exists() && Engine::current().scene() == scene) Engine::current().adoptTree(*raw);
  return raw;
}

}  // namespace pel
