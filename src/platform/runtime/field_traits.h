// How a layout's JSON value becomes a C++ field, and the bindings that
// layouts attach to buttons and sliders.
//
// FieldTraits<T>::read(json, T&, LoadContext&) sets the field and says
// whether the value fitted. Built in: bool, integers, floats, enums (as their
// number), strings, glm vectors (arrays), vectors of any of these, object,
// scene-node and component references, and Binding. Other layers specialise
// FieldTraits for their own types (sprites and materials by resource path).
//
// References are strings: "/Canvas/Panel" counts from the screen's roots,
// anything else from the object holding the field ("." itself, ".." its
// parent, "Panel/OK" a descendant); null clears the field. They are resolved
// after the whole screen (or clone) is built, so they may point forward.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/runtime/arg.h"

namespace pel {

class Object;
class Component;
class Scene;

// The state of one layout build: the object being filled and the references
// still to resolve.
class LoadContext {
 public:
  LoadContext(Scene* scene, Object* self) : scene_(scene), self_(self) {}
  Scene* scene() const { return scene_; }
  Object* self() const { return self_; }
  void setSelf(Object* self) { self_ = self; }

  // Queues a reference for resolution once the build is complete; `apply`
  // receives the object found (null for a path that matches nothing, after
  // an error line).
  void deferReference(const std::string& path, std::function<void(Object*)> apply);
  // Resolves every queued reference.
  void resolveAll();
  // The object a path names, seen from `from`.
  Object* resolve(const std::string& path, Object* from) const;

 private:
  struct Pending {
    std::string path;
    Object* from;
    std::function<void(Object*)> apply;
  };
  Scene* scene_;
  Object* self_;
  std::vector<Pending> pending_;
};

// A button's or slider's call of an operation on a component.
struct Binding {
  Object* target = nullptr;
  std::string component;  // type name of the component on `target`
  std::string operation;
  Arg arg;  // used when the caller passes none of its own
  bool hasArg = false;
};
// Runs a binding with its own argument (or `arg` when given); false after an
// error line when the target, component or operation is missing.
bool invoke(const Binding& binding);
bool invoke(const Binding& binding, const Arg& arg);
void invokeAll(const std::vector<Binding>& bindings);
void invokeAll(const std::vector<Binding>& bindings, const Arg& arg);

template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static bool read(const nlohmann::json& v, bool& out, LoadContext&) {
    if (v.is_boolean()) return out = v.get<bool>(), true;
    if (v.is_number_integer()) return out = v.get<long long>() != 0, true;
    return false;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(const nlohmann::json& v, T& out, LoadContext&) {
    if (!v.is_number_integer()) return false;
    long long n = v.get<long long>();
    if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
        (n > 0 && static_cast<unsigned long long>(n) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
      return false;
    out = static_cast<T>(n);
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool read(const nlohmann::json& v, T& out, LoadContext&) {
    if (!v.is_number()) return false;
    out = v.get<T>();
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool read(const nlohmann::json& v, T& out, LoadContext&) {
    if (!v.is_number_integer()) return false;
    out = static_cast<T>(v.get<long long>());
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static bool read(const nlohmann::json& v, std::string& out, LoadContext&) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  }
};

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  static bool read(const nlohmann::json& v, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
    if (!v.is_array() || v.size() != N) return false;
    glm::vec<N, float, glm::defaultp> r;
    for (int i = 0; i < N; ++i) {
      if (!v[i].is_number()) return false;
      r[i] = v[i].get<float>();
    }
    out = r;
    return true;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static bool read(const nlohmann::json& v, std::vector<E>& out, LoadContext& ctx) {
    if (!v.is_array()) return false;
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i)
      if (!FieldTraits<E>::read(v[i], out[i], ctx)) return false;
    return true;
  }
};

template <>
struct FieldTraits<Object*> {
  static bool read(const nlohmann::json& v, Object*& out, LoadContext& ctx);
};

// Reference to an object's scene node: the transform of the named object.
class Transform;
template <>
struct FieldTraits<Transform*> {
  static bool read(const nlohmann::json& v, Transform*& out, LoadContext& ctx);
};

// Reference to a component: the first component of type C on the named object.
Component* findComponentOf(Object* object, bool (*matches)(Component*));
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool read(const nlohmann::json& v, C*& out, LoadContext& ctx) {
    if (v.is_null()) return out = nullptr, true;
    if (!v.is_string()) return false;
    C** slot = &out;
    ctx.deferReference(v.get<std::string>(), [slot](Object* o) {
      *slot = static_cast<C*>(findComponentOf(
          o, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
    });
    return true;
  }
};

template <>
struct FieldTraits<Binding> {
  static bool read(const nlohmann::json& v, Binding& out, LoadContext& ctx);
};

// Arg from a JSON value: numbers, booleans, strings; {"object": path} for an
// object (resolved later, like a reference).
bool readArg(const nlohmann::json& v, Arg& out, LoadContext& ctx);

}  // namespace pel
