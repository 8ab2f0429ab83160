// Screen (scene): the root objects of one loaded layout.
//
// The engine holds one open screen at a time. Objects are kept in layout
// order, which is the order of created hooks, screen-open hooks and ticks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"

namespace pel {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  Object* addRoot(std::unique_ptr<Object> object);
  // Takes a root out of the list (to move it under a parent).
  std::unique_ptr<Object> detachRoot(Object* object);
  // The object at a slash-separated path from the roots ("Canvas/Panel").
  Object* find(std::string_view path) const;
  // Every component of type T, in layout order (shown objects only unless asked).
  template <class T>
  std::vector<T*> findAll(bool includeHidden = false) const {
    std::vector<T*> found;
    for (const auto& root : roots_) {
      auto part = root->getComponentsInChildren<T>(includeHidden);
      found.insert(found.end(), part.begin(), part.end());
    }
    return found;
  }
  template <class T>
  T* findFirst(bool includeHidden = false) const {
    auto all = findAll<T>(includeHidden);
    return all.empty() ? nullptr : all.front();
  }

  // The object the layout marks as holding the main camera.
  Object* mainCameraObject() const { return mainCamera_; }
  void setMainCameraObject(Object* object) { mainCamera_ = object; }

  // Every component of every object, depth first in layout order.
  std::vector<Component*> allComponents() const;

 private:
  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
  Object* mainCamera_ = nullptr;
};

}  // namespace pel
