/*
 * Owns the root objects and answers path and component lookups by walking down from them in list
 * order. Adding or detaching a root moves ownership between caller and scene, while lookups hand
 * out raw pointers that keep nothing alive.
 */
#include "platform/runtime/scene.h"

#include <algorithm>

namespace pel {

// Runs before the members are destroyed, so the name is still intact while the objects go.
Scene::~Scene() { roots_.clear(); }

Object* Scene::addRoot(std::unique_ptr<Object> object) {
  Object* raw = object.get();
  raw->parent_ = nullptr;
  raw->setScene(this);
  roots_.push_back(std::move(object));
  return raw;
}

std::unique_ptr<Object> Scene::detachRoot(Object* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

Object* Scene::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != first || root->pendingDestroy_) continue;
    if (slash == std::string_view::npos) return root.get();
    // A miss below one root does not end the search: another root of the same name may hold the
    // rest of the path.
    if (Object* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
void gather(const Object& object, std::vector<Component*>& out) {
  for (const auto& c : object.components()) out.push_back(c.get());
  for (const auto& child : object.children()) gather(*child, out);
}
}  // namespace

std::vector<Component*> Scene::allComponents() const {
  std::vector<Component*> out;
  for (const auto& root : roots_) gather(*root, out);
  return out;
}

}  // namespace pel
