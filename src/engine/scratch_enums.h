// Enumerations shared by the scratch card and its parts.
//   Quality: divisor from the surface picture's size to the mask's size.
//   ScratchMode: Erase removes the cover, Restore paints it back.
#pragma once

#include <cstdint>

#include "platform/runtime/enum_values.h"

enum class Quality : std::int32_t { Low = 4, Medium = 2, High = 1 };

enum class ScratchMode : std::int32_t { Erase = 0, Restore = 1 };

template <>
struct pel::EnumValues<Quality> {
  static constexpr Quality all[] = {Quality::Low, Quality::Medium, Quality::High};
};
template <>
struct pel::EnumValues<ScratchMode> {
  static constexpr ScratchMode all[] = {ScratchMode::Erase, ScratchMode::Restore};
};
