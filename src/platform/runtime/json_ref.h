// A layout's JSON value as the field readers take it (JsonRef,
// platform/runtime/field_traits.h), made from the JSON library's value and
// turned back into it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/runtime/field_traits.h"

namespace pel {

inline JsonRef jsonRef(const nlohmann::json& value) { return {&value}; }
inline const nlohmann::json& jsonOf(JsonRef ref) { return *static_cast<const nlohmann::json*>(ref.value); }

}  // namespace pel
