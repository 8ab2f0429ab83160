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
//
// This header is what every component's describe function compiles with:
// the tables themselves (TypeInfo) are in platform/runtime/type_info.h, for
// the few places that read them.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/runtime/arg.h"
#include "platform/runtime/field_traits.h"

namespace pel {

class Component;
struct TypeInfo;

// A call through one member pointer (a field, setter or operation of the
// registered type), kept without an allocation: `member` holds the pointer's
// bytes and `run` knows its type.
template <class Signature>
struct MemberCall;
template <class R, class... Args>
struct MemberCall<R(Args...)> {
  R (*run)(const MemberCall&, Args...) = nullptr;
  alignas(void*) unsigned char member[2 * sizeof(void*)] = {};

  template <class M>
  void store(M pointer) {
    static_assert(sizeof(M) <= sizeof(member) && std::is_trivially_copyable_v<M>);
    std::memcpy(member, &pointer, sizeof(M));
  }
  template <class M>
  M load() const {
    M pointer;
    std::memcpy(&pointer, member, sizeof(M));
    return pointer;
  }
  R operator()(Args... args) const { return run(*this, args...); }
};
using FieldReader = MemberCall<bool(Component&, JsonRef, LoadContext&)>;
using OperationCall = MemberCall<bool(Component&, const Arg&)>;

// Fills one type's table (out of line, in registry.cpp).
class TypeTable {
 protected:
  static void addField(TypeInfo& info, const std::string& name, const FieldReader& read);
  static void addOperation(TypeInfo& info, const std::string& name, int arity, const OperationCall& call);
};

template <class T>
class TypeBuilder : TypeTable {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field set from a layout; C is T or one of its bases.
  template <class V, class C>
  TypeBuilder& field(const std::string& name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldReader read;
    read.store(member);
    read.run = [](const FieldReader& self, Component& c, JsonRef value, LoadContext& ctx) {
      return FieldTraits<V>::read(value, static_cast<T&>(c).*self.template load<V C::*>(), ctx);
    };
    addField(info_, name, read);
    return *this;
  }
  // A field set through a setter (a property whose write has effects).
  template <class V, class C>
  TypeBuilder& property(const std::string& name, void (C::*setter)(V)) {
    static_assert(std::is_base_of_v<C, T>);
    FieldReader read;
    read.store(setter);
    read.run = [](const FieldReader& self, Component& c, JsonRef value, LoadContext& ctx) {
      std::decay_t<V> v{};
      if (!FieldTraits<std::decay_t<V>>::read(value, v, ctx)) return false;
      (static_cast<T&>(c).*self.template load<void (C::*)(V)>())(v);
      return true;
    };
    addField(info_, name, read);
    return *this;
  }
  template <class C>
  TypeBuilder& op(const std::string& name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    OperationCall call;
    call.store(fn);
    call.run = [](const OperationCall& self, Component& c, const Arg&) {
      (static_cast<T&>(c).*self.template load<void (C::*)()>())();
      return true;
    };
    addOperation(info_, name, 0, call);
    return *this;
  }
  template <class C, class A>
  TypeBuilder& op(const std::string& name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    OperationCall call;
    call.store(fn);
    call.run = [](const OperationCall& self, Component& c, const Arg& arg) {
      std::decay_t<A> value{};
      if (!ArgTraits<std::decay_t<A>>::from(arg, value)) return false;
      (static_cast<T&>(c).*self.template load<void (C::*)(A)>())(value);
      return true;
    };
    addOperation(info_, name, 1, call);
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
    TypeInfo* info = create(name, typeid(T));
    if (!info) return;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      setMaker(*info, []() -> Component* { return new T(); });
    if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
      TypeBuilder<T> builder(*info);
      T::describe(builder);
    }
  }

  static const TypeInfo* find(const std::string& name);
  static const TypeInfo* find(const std::type_info& type);

  // Calls an operation of a component by name. False, with an error line,
  // when the type has no such operation or the argument does not fit.
  static bool invoke(Component& component, const std::string& operation, const Arg& arg = {});
  // Sets a field by name from a JSON value; false, with an error line, when
  // the type has no such field or the value does not fit.
  static bool setField(Component& component, const std::string& field, JsonRef value, LoadContext& ctx);

 private:
  // The new table of `name`; null when the name is registered already.
  static TypeInfo* create(const std::string& name, const std::type_info& type);
  static void setMaker(TypeInfo& info, Component* (*make)());
};

// The first component on `object` that `matches` and is not being destroyed
// (Object::getComponent's rule), or null.
Component* liveComponentOf(const Object& object, bool (*matches)(Component*));

template <class C>
bool ArgTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>>::from(const Arg& a, C*& out) {
  if (auto* c = std::get_if<Component*>(&a)) {
    if (auto* t = dynamic_cast<C*>(*c)) return out = t, true;
    return false;
  }
  if (auto* o = std::get_if<Object*>(&a); o && *o) {
    if (Component* t = liveComponentOf(**o, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }))
      return out = dynamic_cast<C*>(t), true;
  }
  return false;
}

}  // namespace pel
