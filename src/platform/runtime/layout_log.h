// The layout reader's log codes (see platform/log/log.h): layouts, the
// references and bindings they hold. The detail says where in the layout:
// the screen, the object path and the member.
#pragma once

#include "platform/log/log.h"

// Each entry pairs a code name with its text, and the parameter X decides what becomes of the
// pair, so a new code needs one entry here. The backslashes make the list one logical line:
// without one, the entries after it fall out of the macro, and a double-slash comment between
// entries would swallow the rest of the list. Only the last entry goes without a backslash.
#define PEL_LAYOUT_LOG(X)                                                               \
  X(kNoLayoutFile, "no layout file")                                                    \
  X(kNotJson, "the layout file is not valid JSON")                                      \
  X(kTooDeep, "nested too deep")                                                        \
  X(kNotALayout, "not a layout (needs an \"objects\" array)")                           \
  X(kMemberType, "a member has the wrong JSON type")                                    \
  X(kObjectNotAnObject, "an object entry is not a JSON object")                         \
  X(kBadTransform, "position, rotation and scale must be arrays of three finite numbers") \
  X(kComponentsNotArray, "\"components\" must be an array")                             \
  X(kComponentNotAnObject, "a component entry is not a JSON object")                    \
  X(kUnknownType, "unknown component type")                                             \
  X(kFieldsNotObject, "\"fields\" must be an object")                                   \
  X(kFieldNotSet, "a field could not be set")                                           \
  X(kChildrenNotArray, "\"children\" must be an array")                                 \
  X(kReferenceUnresolved, "a reference matches no object")                              \
  X(kNoReferencedComponent, "the referenced object has no component of the field's type") \
  X(kBindingTargetMissing, "a binding's target object is missing")                      \
  X(kBindingNoComponent, "a binding's target has no component for it")

namespace pel::layout_log {
// The list is passed by its bare name, which the preprocessor leaves unexpanded, so the receiving
// macro can apply it to an X of its own. The namespace keeps short names such as kTooDeep apart
// from other code lists.
PEL_LOG_CODES("layout", PEL_LAYOUT_LOG)
}  // namespace pel::layout_log
