/*
 * Keeps component types in two tables, one from name to TypeInfo and one from C++ type to name, so
 * a lookup by type goes through the name. make() stamps that name on the component, and invoke()
 * and setField() use the stamp to find the type's operations and fields again.
 */
#include "platform/runtime/registry.h"

#include "platform/runtime/component.h"
#include "platform/runtime/runtime_log.h"

namespace pel {
namespace {
std::map<std::string, TypeInfo>& byName() {
  // Built on first use, so types can be registered during static initialization in whatever order
  // files run.
  static std::map<std::string, TypeInfo> table;
  return table;
}
std::map<std::type_index, std::string>& byType() {
  static std::map<std::type_index, std::string> table;
  return table;
}
}  // namespace

TypeInfo& Registry::create(const std::string& name, std::type_index type) {
  // Map entries do not move when others are added, so this reference and pointers from find() stay
  // valid.
  TypeInfo& info = byName()[name];
  info.name = name;
  // emplace() keeps the first name if one C++ type is registered under two.
  byType().emplace(type, name);
  return info;
}

const TypeInfo* Registry::find(const std::string& name) {
  auto it = byName().find(name);
  return it == byName().end() ? nullptr : &it->second;
}

const TypeInfo* Registry::find(std::type_index type) {
  auto it = byType().find(type);
  return it == byType().end() ? nullptr : find(it->second);
}

std::unique_ptr<Component> Registry::make(const std::string& name) {
  const TypeInfo* info = find(name);
  if (!info || !info->make) return nullptr;
  auto made = info->make();
  made->typeName_ = name;
  return made;
}

bool Registry::invoke(Component& component, const std::string& operation, const Arg& arg) {
  const TypeInfo* info = find(component.typeName());
  // Without type information the iterator is only a placeholder; the test below checks `info`
  // first and never compares it.
  auto op = info ? info->operations.find(operation) : decltype(info->operations.end()){};
  if (!info || op == info->operations.end()) {
    log::error(runtime_log::kNoSuchOperation,
               (component.typeName().empty() ? std::string("component") : component.typeName()) + "." + operation);
    return false;
  }
  if (!op->second.call(component, arg)) {
    log::error(runtime_log::kArgumentDoesNotFit, component.typeName() + "." + operation);
    return false;
  }
  return true;
}

bool Registry::setField(Component& component, const std::string& field, const nlohmann::json& value,
                        LoadContext& ctx) {
  const TypeInfo* info = find(component.typeName());
  if (!info) return false;
  auto it = info->fields.find(field);
  if (it == info->fields.end()) {
    log::error(runtime_log::kNoSuchField, component.typeName() + "." + field);
    return false;
  }
  return it->second.read(component, value, ctx);
}

}  // namespace pel
