// The registry's table of one component type (what Registry::add fills):
// for the code that makes components by name, reads their fields from
// layouts or looks up their operations.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/runtime/registry.h"

namespace pel {

struct OperationInfo {
  int arity = 0;
  OperationCall call;
};
struct TypeInfo {
  std::string name;
  Component* (*make)() = nullptr;  // null for abstract types
  std::map<std::string, FieldReader> fields;
  std::map<std::string, OperationInfo> operations;

  // A new component of this type, its type name set; null for abstract types.
  std::unique_ptr<Component> makeNamed() const;
};

// A new component of the named type, its type name set; null when unknown.
std::unique_ptr<Component> makeComponent(const std::string& typeName);

}  // namespace pel
