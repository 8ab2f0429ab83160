// Layout field of type pel::Transform*: an object path (as for object
// references) whose scene node the field takes; null clears it. Resolved with
// the other references once the screen is built.
#pragma once

#include <string>

#include "platform/runtime/field_traits.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

namespace pel {

template <>
struct FieldTraits<Transform*> {
  static bool read(const nlohmann::json& v, Transform*& out, LoadContext& ctx) {
    if (v.is_null()) return out = nullptr, true;
    if (!v.is_string()) return false;
    Transform** slot = &out;
    ctx.deferReference(v.get<std::string>(), [slot](Object* o) { *slot = o ? &o->transform() : nullptr; });
    return true;
  }
};

}  // namespace pel
