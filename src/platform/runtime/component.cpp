/*
 * Keeps a table from id to live component and passes delayed calls, tasks and destruction on to
 * the current engine. Registration adds an entry and the destructor removes it, so a lookup by id
 * never yields a deleted component.
 */
#include "platform/runtime/component.h"

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"

#include <unordered_map>

namespace pel {
namespace {
std::unordered_map<std::uint64_t, Component*>& liveComponents() {
  static std::unordered_map<std::uint64_t, Component*> table;
  return table;
}
}  // namespace

Component::~Component() {
  if (id_) liveComponents().erase(id_);
}

void registerComponent(Component& component) {
  static std::uint64_t counter = 0;
  // Counting starts at 1, leaving 0 to mean unregistered. Registering again keeps the id.
  if (component.id_ == 0) component.id_ = ++counter;
  liveComponents()[component.id_] = &component;
}

Component* componentById(std::uint64_t id) {
  auto it = liveComponents().find(id);
  return it == liveComponents().end() ? nullptr : it->second;
}

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const {
  // object_ is tested before it is followed, so an unattached component gives false.
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::invokeLater(const std::string& operation, float seconds) {
  Engine::current().invokeLater(*this, operation, seconds);
}

void Component::cancelInvoke(const std::string& operation) {
  Engine::current().cancelInvoke(*this, operation);
}

TaskRef Component::startTask(Task task) {
  // The object's id, not the component's, marks the owner; 0 stands for no object.
  return Engine::current().startTask(std::move(task), object_ ? object_->id() : 0);
}

void Component::destroySelf() { Engine::current().destroy(this); }

}  // namespace pel
