// How a layout's JSON value becomes a C++ field, and the bindings that
// layouts attach to buttons and sliders.
//
// FieldTraits<T>::read(JsonRef, T&, LoadContext&) sets the field and says
// whether the value fitted (leaving the field as it was when it did not).
// Built in: bool, integers (within the type's range), floats (finite and
// within the type's range), enums (as their number, one of the values listed
// in EnumValues, platform/runtime/enum_values.h), strings, glm vectors
// (arrays), vectors of any of these, object, scene-node and component
// references, and Binding. Other layers specialise
// FieldTraits for their own types (sprites and materials by resource path),
// reading the value through the json_* helpers below.
//
// Neither the JSON library nor <functional> is seen here: a value is passed
// as a JsonRef (platform/runtime/json_ref.h makes one from the library's
// value and back) and every reading of it is out of line, so a component's
// header and its describe function compile with the standard strings and
// vectors only.
//
// References are strings: "/Canvas/Panel" counts from the screen's roots,
// anything else from the object holding the field ("." itself, ".." its
// parent, "Panel/OK" a descendant); null clears the field. They are resolved
// after the whole screen (or clone) is built, so they may point forward.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/fwd.hpp>

#include "platform/runtime/arg.h"
#include "platform/runtime/enum_values.h"

namespace pel {

class Object;
class Component;
class Scene;

// One JSON value of a layout, by reference.
struct JsonRef {
  const void* value;
};

// The state of one layout build: the object being filled and the references
// still to resolve.
class LoadContext {
 public:
  // Receives the object a reference names (null for a path that matches
  // nothing, after an error line) and the slot given with the reference.
  using Apply = void (*)(void* slot, Object* found);

  LoadContext(Scene* scene, Object* self) : scene_(scene), self_(self) {}
  Scene* scene() const { return scene_; }
  Object* self() const { return self_; }
  void setSelf(Object* self) { self_ = self; }

  // Queues a reference for resolution once the build is complete; `apply`
  // then receives `slot` and the object found.
  void deferReference(const std::string& path, void* slot, Apply apply);
  // Resolves every queued reference.
  void resolveAll();
  // The object a path names, seen from `from`.
  Object* resolve(const std::string& path, Object* from) const;

 private:
  struct Pending {
    std::string path;
    Object* from;
    void* slot;
    Apply apply;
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

// Out-of-line readings of one JSON value, for the traits.
// A whole number within [min, max].
bool jsonInteger(JsonRef v, long long min, unsigned long long max, long long& out);
// A finite number no larger than `limit` either way (1e300 is no float).
bool jsonNumber(JsonRef v, double limit, double& out);
// An array of exactly `count` numbers, each a finite float.
bool jsonFloats(JsonRef v, float* out, int count);
// The element count of an array; -1 for any other value.
std::ptrdiff_t jsonArraySize(JsonRef v);
JsonRef jsonElement(JsonRef v, std::size_t index);
enum class JsonText { Text, Null, Other };
// A string (into `out`), null, or any other value.
JsonText jsonText(JsonRef v, std::string& out);

template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static bool read(JsonRef v, bool& out, LoadContext&);
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool read(JsonRef v, T& out, LoadContext&) {
    long long n = 0;
    if (!jsonInteger(v, static_cast<long long>(std::numeric_limits<T>::min()),
                     static_cast<unsigned long long>(std::numeric_limits<T>::max()), n))
      return false;
    out = static_cast<T>(n);
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool read(JsonRef v, T& out, LoadContext&) {
    double n = 0;
    if (!jsonNumber(v, static_cast<double>(std::numeric_limits<T>::max()), n)) return false;
    out = static_cast<T>(n);
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool read(JsonRef v, T& out, LoadContext&) {
    long long n = 0;
    if (!jsonInteger(v, std::numeric_limits<long long>::min(),
                     static_cast<unsigned long long>(std::numeric_limits<long long>::max()), n))
      return false;
    for (T value : EnumValues<T>::all) {
      if (static_cast<long long>(value) == n) return out = value, true;
    }
    return false;
  }
};

template <>
struct FieldTraits<std::string> {
  static bool read(JsonRef v, std::string& out, LoadContext&);
};

// glm's vectors (the field's own header brings glm's definition).
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  static bool read(JsonRef v, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
    glm::vec<N, float, glm::defaultp> r;
    if (!jsonFloats(v, &r[0], N)) return false;
    out = r;
    return true;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static bool read(JsonRef v, std::vector<E>& out, LoadContext& ctx) {
    const std::ptrdiff_t size = jsonArraySize(v);
    if (size < 0) return false;
    out.clear();
    out.resize(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!FieldTraits<E>::read(jsonElement(v, i), out[i], ctx)) return false;
    return true;
  }
};

template <>
struct FieldTraits<Object*> {
  static bool read(JsonRef v, Object*& out, LoadContext& ctx);
};

// Reference to an object's scene node: the transform of the named object.
class Transform;
template <>
struct FieldTraits<Transform*> {
  static bool read(JsonRef v, Transform*& out, LoadContext& ctx);
};

// Reference to a component: the first component of type C on the named object.
Component* findComponentOf(Object* object, bool (*matches)(Component*));
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool read(JsonRef v, C*& out, LoadContext& ctx) {
    std::string path;
    switch (jsonText(v, path)) {
      case JsonText::Null: return out = nullptr, true;
      case JsonText::Other: return false;
      case JsonText::Text: break;
    }
    ctx.deferReference(path, &out, [](void* slot, Object* o) {
      *static_cast<C**>(slot) = static_cast<C*>(findComponentOf(
          o, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }));
    });
    return true;
  }
};

template <>
struct FieldTraits<Binding> {
  static bool read(JsonRef v, Binding& out, LoadContext& ctx);
};

// Arg from a JSON value: numbers, booleans, strings; {"object": path} for an
// object (resolved later, like a reference).
bool readArg(JsonRef v, Arg& out, LoadContext& ctx);

}  // namespace pel
