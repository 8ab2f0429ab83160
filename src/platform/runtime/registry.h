// Reflection by name: component types, their layout fields and their
// bindable operations.
//
// Each component class lists its members once, in a static describe function:
//
//   void obj_Example::describe(pel::TypeBuilder<obj_Example>& t) {
//     t.field("m_speed", &obj_Example::m_speed)
//      .op("onBack", &obj_Example::onBack)          // no argument
//      .op("onSlider", &obj_Example::onSlider);     // one argument
//   }
//
// and its subsystem registers it with Registry::add<obj_Example>("obj_Example").
// Layouts then create it by name, set its fields from JSON (FieldTraits) and
// bind buttons to its operations; delayed calls run operations by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/runtime/arg.h"
#include "platform/runtime/field_traits.h"
#include "platform/runtime/object.h"

namespace pel {

class Component;

struct FieldInfo {
  std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
};
struct OperationInfo {
  int arity = 0;
  std::function<bool(Component&, const Arg&)> call;
};
struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;  // empty for abstract types
  std::map<std::string, FieldInfo> fields;
  std::map<std::string, OperationInfo> operations;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field set from a layout; C is T or one of its bases.
  template <class V, class C>
  TypeBuilder& field(const std::string& name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields[name].read = [member](Component& c, const nlohmann::json& value, LoadContext& ctx) {
      return FieldTraits<V>::read(value, static_cast<T&>(c).*member, ctx);
    };
    return *this;
  }
  // A field set through a setter (a property whose write has effects).
  template <class V, class C>
  TypeBuilder& property(const std::string& name, void (C::*setter)(V)) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields[name].read = [setter](Component& c, const nlohmann::json& value, LoadContext& ctx) {
      std::decay_t<V> v{};
      if (!FieldTraits<std::decay_t<V>>::read(value, v, ctx)) return false;
      (static_cast<T&>(c).*setter)(v);
      return true;
    };
    return *this;
  }
  template <class C>
  TypeBuilder& op(const std::string& name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.operations[name] = {0, [fn](Component& c, const Arg&) {
                                (static_cast<T&>(c).*fn)();
                                return true;
                              }};
    return *this;
  }
  template <class C, class A>
  TypeBuilder& op(const std::string& name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    info_.operations[name] = {1, [fn](Component& c, const Arg& arg) {
                                std::decay_t<A> value{};
                                if (!ArgTraits<std::decay_t<A>>::from(arg, value)) return false;
                                (static_cast<T&>(c).*fn)(value);
                                return true;
                              }};
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  // Registers T under `name` (once; a second call is ignored) and runs its
  // describe function when it has one.
  template <class T>
  static void add(const std::string& name) {
    if (find(name)) return;
    TypeInfo& info = create(name, typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.make = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
      TypeBuilder<T> builder(info);
      T::describe(builder);
    }
  }

  static const TypeInfo* find(const std::string& name);
  static const TypeInfo* find(std::type_index type);
  // A new component of the named type, its type name set; null when unknown.
  static std::unique_ptr<Component> make(const std::string& name);

  // Calls an operation of a component by name. False, with an error line,
  // when the type has no such operation or the argument does not fit.
  static bool invoke(Component& component, const std::string& operation, const Arg& arg = {});
  // Sets a field by name from a JSON value; false, with an error line, when
  // the type has no such field or the value does not fit.
  static bool setField(Component& component, const std::string& field, const nlohmann::json& value,
                       LoadContext& ctx);

 private:
  static TypeInfo& create(const std::string& name, std::type_index type);
};

template <class C>
bool ArgTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>>::from(const Arg& a, C*& out) {
  if (auto* c = std::get_if<Component*>(&a)) {
    if (auto* t = dynamic_cast<C*>(*c)) return out = t, true;
    return false;
  }
  if (auto* o = std::get_if<Object*>(&a); o && *o) {
    if (C* t = (*o)->getComponent<C>()) return out = t, true;
  }
  return false;
}

}  // namespace pel
