// Component: a piece of behaviour on a screen object.
//
// Lifecycle hooks, in this fixed order for every component:
//   onCreated     when its screen is built (layout order), or at once when it
//                 is added in code to an object of an open screen;
//   onScreenOpen  once, before its first frame tick: right after the created
//                 hooks of its screen when its object is shown, otherwise when
//                 the object is first shown (just before that frame's ticks);
//   onFrame       every frame while its object is shown and it is enabled;
//   onDestroyed   when its object or the component is destroyed (at the end
//                 of the frame that asked for it) or its screen is replaced.
// Delayed calls and frame tasks started by a component die with its object.
#pragma once

#include <cstdint>
#include <string>

namespace pel {

class Object;
class Transform;
class Task;  // platform/runtime/task.h
class TaskRef;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void onCreated() {}
  virtual void onScreenOpen() {}
  virtual void onFrame() {}
  virtual void onDestroyed() {}

  Object& object() const { return *object_; }
  Transform& transform() const;
  // The registered type name ("" for unregistered types).
  const std::string& typeName() const { return typeName_; }
  // Unique for the run; never reused.
  std::uint64_t id() const { return id_; }

  // Whether frame ticks reach this component (its object must be shown too).
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isActiveAndEnabled() const;
  bool isOpened() const { return opened_; }
  bool isDestroyed() const { return destroyed_; }
  // Whether it was asked to be destroyed (it goes at the end of the frame).
  bool isPendingDestroy() const { return pendingDestroy_; }

  // Runs the registered operation `operation` of this component after
  // `seconds` of clock time, from the frame loop. A call to a component that
  // is gone by then is dropped.
  void invokeLater(const std::string& operation, float seconds);
  // Drops the pending delayed calls of `operation` (all when empty).
  void cancelInvoke(const std::string& operation = {});
  // Starts a frame task owned by this component's object: it runs at once to
  // its first wait and is resumed by the frame loop.
  TaskRef startTask(Task task);
  // Destroys this component at the end of the frame.
  void destroySelf();

 private:
  friend class Object;
  friend class Engine;
  friend class Registry;
  friend struct TypeInfo;
  friend void registerComponent(Component&);
  Object* object_ = nullptr;
  std::string typeName_;
  std::uint64_t id_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool opened_ = false;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
};

// Gives a component attached to an object its id and makes it findable by id
// (Engine::findComponent) until it is deleted.
void registerComponent(Component& component);
// The live component with this id, or null.
Component* componentById(std::uint64_t id);

}  // namespace pel
