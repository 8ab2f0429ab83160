// Screen object: a named node of a screen with a scene node (Transform), an
// ordered list of components and child objects, shown or hidden.
//
// Objects own their children and components. A hidden object (or one under
// a hidden parent) keeps its components' state and they can be called, but
// they get no frame ticks. Destroying an object takes effect at the end of
// the frame (Engine::destroy). Objects built from a layout remember their
// description, so clone() builds a fresh copy with references inside the
// copy pointing into the copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/transform.h"

namespace pel {

class Scene;

class Object {
 public:
  explicit Object(std::string name = "Object");
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::uint64_t id() const { return id_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Shows or hides the object. Components first shown after their screen
  // opened get their screen-open hook before their first tick.
  void setActive(bool active) { active_ = active; }

  // Whether it or an ancestor is to be destroyed at the end of this frame.
  bool isPendingDestroy() const;
  Object* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Takes ownership of `child` and appends it; returns it.
  Object* addChild(std::unique_ptr<Object> child);
  // Moves this object under another parent (or to the root of its screen when
  // `parent` is null), keeping its local transform.
  void setParent(Object* parent);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // The descendant at a slash-separated path of names ("Panel/OK"), or null.
  Object* find(std::string_view path) const;
  // The full path from the screen root ("Canvas/Panel/OK").
  std::string path() const;

  // Adds a component of type T; its created hook runs at once when the
  // object is part of an open screen, otherwise when the screen is built.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = made.get();
    attach(std::move(made));
    return raw;
  }
  // Adds a registered component by type name; null when the name is unknown.
  Component* addComponent(const std::string& typeName);

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  // The first component of type T on this object or its nearest ancestor.
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  // Every component of type T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeHidden = false) const {
    std::vector<T*> found;
    collect<T>(found, includeHidden);
    return found;
  }
  Component* getComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A fresh copy built from this object's layout description, placed under the
  // same parent (or `parent` when given); null for objects made in code.
  Object* clone(Object* parent = nullptr) const;
  // The object's entry in its layout. Every object of a layout shares the one
  // document (the pointer aliases it), so descriptions cost nothing per object.
  void setDescription(std::shared_ptr<const nlohmann::json> description) { description_ = std::move(description); }
  const nlohmann::json* description() const { return description_.get(); }

  // Attaches a component without running any hook (layout building).
  void addComponentBuilt(std::unique_ptr<Component> component);
  // Removes a destroyed component (engine use).
  void removeComponent(Component* component);

 private:
  friend class Scene;
  friend class Engine;
  void attach(std::unique_ptr<Component> component);
  Component* attachQuietly(std::unique_ptr<Component> component);
  void setScene(Scene* scene);
  template <class T>
  void collect(std::vector<T*>& found, bool includeHidden) const {
    if (!includeHidden && !active_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) found.push_back(t);
    for (const auto& child : children_) child->collect(found, includeHidden);
  }

  std::string name_;
  std::uint64_t id_;
  Transform transform_;
  bool active_ = true;
  bool pendingDestroy_ = false;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<Object>> children_;
  std::shared_ptr<const nlohmann::json> description_;
};

}  // namespace pel
