// The values a layout may give an enum field.
//
// Every enum that is a layout field specialises EnumValues beside its own
// declaration, listing each of its values:
//   template <> struct pel::EnumValues<Quality> {
//     static constexpr Quality all[] = {Quality::Low, Quality::Medium, Quality::High};
//   };
// A layout number that is none of them is refused like a value of the wrong
// type, so no code ever sees an enum value it was not written for.
#pragma once

namespace pel {

template <class T>
struct EnumValues;

}  // namespace pel
