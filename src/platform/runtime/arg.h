// Arguments of bindable operations, and how a C++ parameter type takes one.
//
// An operation bound from a layout or called by name takes no argument or one
// Arg: an int, float, bool, string, object or component. ArgTraits<T>::from
// converts an Arg to the parameter type T and says whether it could; other
// layers specialise it for their own types (a sprite from a resource path, a
// slider from the component that fired).
#pragma once

#include <string>
#include <type_traits>
#include <variant>

namespace pel {

class Object;
class Component;

using Arg = std::variant<std::monostate, int, float, bool, std::string, Object*, Component*>;

template <class T, class Enable = void>
struct ArgTraits;

template <>
struct ArgTraits<int> {
  static bool from(const Arg& a, int& out) {
    if (auto* i = std::get_if<int>(&a)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&a)) return out = *b ? 1 : 0, true;
    return false;
  }
};
template <>
struct ArgTraits<float> {
  static bool from(const Arg& a, float& out) {
    if (auto* f = std::get_if<float>(&a)) return out = *f, true;
    if (auto* i = std::get_if<int>(&a)) return out = static_cast<float>(*i), true;
    return false;
  }
};
template <>
struct ArgTraits<bool> {
  static bool from(const Arg& a, bool& out) {
    if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
    if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
    return false;
  }
};
template <>
struct ArgTraits<std::string> {
  static bool from(const Arg& a, std::string& out) {
    if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
    return false;
  }
};
template <>
struct ArgTraits<Object*> {
  static bool from(const Arg& a, Object*& out);
};
// Any component type: the component passed, or the first one of that type on
// the object passed.
template <class C>
struct ArgTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool from(const Arg& a, C*& out);
};

}  // namespace pel
