/*
 * Keeps two tables: type name to TypeInfo, and C++ type to name. Registry::add creates an entry,
 * sets its maker and lets the describe function fill in fields and operations. Later calls start
 * from a component's type name, find its table and run the stored member call.
 */
#include "platform/runtime/registry.h"

#include <map>
#include <typeindex>

#include "platform/log/log.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime_log.h"
#include "platform/runtime/type_info.h"

namespace pel {
namespace {
std::map<std::string, TypeInfo>& byName() {
  static std::map<std::string, TypeInfo> table;
  return table;
}
std::map<std::type_index, std::string>& byType() {
  static std::map<std::type_index, std::string> table;
  return table;
}
}  // namespace

TypeInfo* Registry::create(const std::string& name, const std::type_info& type) {
  // A std::map keeps its elements in place, so the returned pointer stays valid as more types
  // register. For a name already present the result is null, which makes Registry::add stop before
  // describing it twice.
  auto [it, added] = byName().try_emplace(name);
  if (!added) return nullptr;
  it->second.name = name;
  // emplace keeps an existing entry, so a class registered under two names is found by type under
  // its first name.
  byType().emplace(std::type_index(type), name);
  return &it->second;
}

void Registry::setMaker(TypeInfo& info, Component* (*make)()) { info.make = make; }

void TypeTable::addField(TypeInfo& info, const std::string& name, const FieldReader& read) {
  info.fields[name] = read;
}

void TypeTable::addOperation(TypeInfo& info, const std::string& name, int arity, const OperationCall& call) {
  info.operations[name] = {arity, call};
}

// Taking a plain function pointer keeps the loop over the components out of the header's ArgTraits
// template, which passes a lambda without captures.
Component* liveComponentOf(const Object& object, bool (*matches)(Component*)) {
  for (const auto& c : object.components())
    if (matches(c.get()) && !c->isPendingDestroy()) return c.get();
  return nullptr;
}

const TypeInfo* Registry::find(const std::string& name) {
  auto it = byName().find(name);
  return it == byName().end() ? nullptr : &it->second;
}

const TypeInfo* Registry::find(const std::type_info& type) {
  auto it = byType().find(std::type_index(type));
  return it == byType().end() ? nullptr : find(it->second);
}

std::unique_ptr<Component> TypeInfo::makeNamed() const {
  // A type that is abstract or has no default constructor is registered without a maker, so it can
  // be looked up but not created by name.
  if (!make) return nullptr;
  std::unique_ptr<Component> made(make());
  made->typeName_ = name;
  return made;
}

std::unique_ptr<Component> makeComponent(const std::string& name) {
  const TypeInfo* info = Registry::find(name);
  return info ? info->makeNamed() : nullptr;
}

bool Registry::invoke(Component& component, const std::string& operation, const Arg& arg) {
  const TypeInfo* info = find(component.typeName());
  // Without a type there is no map to search, so a default iterator stands in; the next test
  // checks `info` first and never compares it.
  auto op = info ? info->operations.find(operation) : decltype(info->operations.end()){};
  if (!info || op == info->operations.end()) {
    log::error(runtime_log::kNoSuchOperation,
               (component.typeName().empty() ? std::string("component") : component.typeName()) + "." + operation);
    return false;
  }
  // False means that the argument did not convert and the operation did not run. Operations
  // without a parameter ignore the argument.
  if (!op->second.call(component, arg)) {
    log::error(runtime_log::kArgumentDoesNotFit, component.typeName() + "." + operation);
    return false;
  }
  return true;
}

bool Registry::setField(Component& component, const std::string& field, JsonRef value, LoadContext& ctx) {
  const TypeInfo* info = find(component.typeName());
  if (!info) return false;
  auto it = info->fields.find(field);
  if (it == info->fields.end()) {
    log::error(runtime_log::kNoSuchField, component.typeName() + "." + field);
    return false;
  }
  return it->second(component, value, ctx);
}

}  // namespace pel
