/*
 * Implements the tree of screen objects: owning pointers run downward from parent to child, and
 * raw parent and scene pointers run back up. Moving an object takes its owning pointer out of the
 * old parent or the scene and hands it to the new one, and addChild refreshes the scene pointer of
 * the whole subtree. Components enter through attachQuietly, which sets their owner and type name;
 * attach also hands them to the engine when their scene is the open one.
 */
#include "platform/runtime/object.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/runtime_log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/type_info.h"

namespace pel {
namespace {
std::uint64_t nextId() {
  // Incremented before it is returned, so the first object gets id 1 and no object gets 0.
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Object::Object(std::string name) : name_(std::move(name)), id_(nextId()), transform_(*this) {}

// Emptied by hand because std::vector does not promise the order in which its elements are
// destroyed. Doing it in the body also means that the object's name, transform and description
// still exist while the components' destructors run.
Object::~Object() {
  // Children first, then components in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

bool Object::isPendingDestroy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->pendingDestroy_) return true;
  return false;
}

Object* Object::addChild(std::unique_ptr<Object> child) {
  // The raw pointer is taken first because `child` is null after the move into the list. `child`
  // itself must not be null.
  Object* raw = child.get();
  raw->parent_ = this;
  raw->setScene(scene_);
  children_.push_back(std::move(child));
  return raw;
}

void Object::setParent(Object* parent) {
  if (parent == parent_) return;
  if (!parent && !scene_) {
    log::error(runtime_log::kRootWithoutScreen, "\"" + name_ + "\"");
    return;
  }
  // Walks from the new parent up to its root: meeting this object there means the target is the
  // object itself or one of its descendants, and the move is silently refused.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  std::unique_ptr<Object> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    self = std::move(*it);
    siblings.erase(it);
  } else if (scene_) {
    self = scene_->detachRoot(this);
  }
  // An object with neither parent nor scene is owned by someone else, so there is no owning
  // pointer to move and it stays where it is.
  if (!self) return;
  parent_ = nullptr;
  if (parent) {
    parent->addChild(std::move(self));
  } else {
    scene_->addRoot(std::move(self));
  }
}

int Object::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int from = siblingIndex();
  // The index counts positions after the move. With A B C D, moving A to 2 first leaves B C D and
  // then gives B C A D. An index of 9 is clamped to 3, which is the end of the shortened list and
  // still a valid place to insert.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto moving = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(moving));
}

Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/Panel" and "Panel//" both mean "Panel" below this object, and
    // an empty path returns the object itself.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at->parent_;
      if (!at) return nullptr;
      continue;
    }
    const Object* next = nullptr;
    // The first live child of that name is taken for good: if a later part is missing below it, a
    // second child of the same name is not tried. Hidden children match too.
    for (const auto& child : at->children_)
      if (child->name_ == part && !child->pendingDestroy_) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Object*>(at);
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* Object::addComponent(const std::string& typeName) {
  auto made = makeComponent(typeName);
  if (!made) return nullptr;
  Component* raw = made.get();
  attach(std::move(made));
  return raw;
}

Component* Object::getComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->typeName_ == typeName && !c->pendingDestroy_) return c.get();
  return nullptr;
}

Component* Object::attachQuietly(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  // Components made by the addComponent template arrive without a name, so it is looked up by
  // their dynamic type. An unregistered type keeps an empty name.
  if (raw->typeName_.empty())
    if (const TypeInfo* info = Registry::find(typeid(*raw))) raw->typeName_ = info->name;
  components_.push_back(std::move(component));
  registerComponent(*raw);
  return raw;
}

void Object::addComponentBuilt(std::unique_ptr<Component> component) { attachQuietly(std::move(component)); }

void Object::attach(std::unique_ptr<Component> component) {
  Component* raw = attachQuietly(std::move(component));
  // Components added to an open screen start their life at once.
  if (scene_ && Engine::exists() && Engine::current().scene() == scene_) Engine::current().adopt(*raw);
}

void Object::removeComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

void Object::setScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->setScene(scene);
}

Object* Object::clone(Object* parent) const {
  if (!description_) {
    log::error(runtime_log::kCloneWithoutLayout, "\"" + name_ + "\"");
    return nullptr;
  }
  Object* under = parent ? parent : parent_;
  // The copy is built from the layout entry alone; changes made to this object since it was built
  // are not passed on.
  return buildClone(description_, scene_, under);
}

}  // namespace pel
