/*
 * Turns JSON layout values into C++ field values and runs the bindings that layouts attach to
 * controls. Each reader checks the JSON type and range before it converts, and reports a misfit by
 * returning false. References take two steps: read() queues a path with the address of its slot,
 * and resolveAll() later looks the path up and fills the slot through a small callback. Those
 * slots are raw addresses, so a field must stay where it is between the two steps. Once its target
 * is filled, a Binding can go through invoke(), which picks a component and hands the operation to
 * the Registry.
 */
#include "platform/runtime/field_traits.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/layout_log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/json_ref.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/type_info.h"

namespace pel {

void LoadContext::deferReference(const std::string& path, void* slot, Apply apply) {
  // self_ is stored with each entry because setSelf() moves on to other objects before resolution,
  // and a relative path must still start from the object that held the field.
  pending_.push_back({path, self_, slot, apply});
}

Object* LoadContext::resolve(const std::string& path, Object* from) const {
  // Only a leading '/' selects the scene lookup; an empty path goes to the starting object's
  // find().
  if (!path.empty() && path.front() == '/') return scene_ ? scene_->find(path) : nullptr;
  return from ? from->find(path) : nullptr;
}

void LoadContext::resolveAll() {
  // The queue is emptied before any callback runs, so a second call does not write to the same
  // slots again.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    Object* found = resolve(p.path, p.from);
    if (!found)
      log::error(layout_log::kReferenceUnresolved,
                 "\"" + p.path + "\" from " + (p.from ? p.from->path() : std::string("?")));
    // The callback runs for an unresolved path too, with null, so the slot does not keep its
    // earlier value.
    p.apply(p.slot, found);
  }
}

bool jsonInteger(JsonRef ref, long long min, unsigned long long max, long long& out) {
  const nlohmann::json& v = jsonOf(ref);
  if (!v.is_number_integer()) return false;
  const long long n = v.get<long long>();
  // The sign is tested before the cast, since a negative number turned unsigned would look huge
  // and fail the upper bound: -5 with min -128 and max 127 must pass.
  if (n < min || (n > 0 && static_cast<unsigned long long>(n) > max)) return false;
  out = n;
  return true;
}

bool jsonNumber(JsonRef ref, double limit, double& out) {
  const nlohmann::json& v = jsonOf(ref);
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // NaN compares false with every limit, so the range test alone would let it through.
  if (!std::isfinite(d) || std::fabs(d) > limit) return false;
  out = d;
  return true;
}

namespace {
bool jsonFloat(JsonRef ref, float& out) {
  double d = 0;
  // The range is checked while the value is still a double, because narrowing one beyond float's
  // range is undefined; 1e300 is refused here.
  if (!jsonNumber(ref, static_cast<double>(std::numeric_limits<float>::max()), d)) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

// Elements are written as they are read, so [1, 2, "x"] fails with out[0] and out[1] already
// changed. A caller that must keep its old value passes a temporary, as the glm reader does.
bool jsonFloats(JsonRef ref, float* out, int count) {
  const nlohmann::json& v = jsonOf(ref);
  if (!v.is_array() || v.size() != static_cast<std::size_t>(count)) return false;
  for (int i = 0; i < count; ++i) {
    if (!jsonFloat(jsonRef(v[i]), out[i])) return false;
  }
  return true;
}

std::ptrdiff_t jsonArraySize(JsonRef ref) {
  const nlohmann::json& v = jsonOf(ref);
  return v.is_array() ? static_cast<std::ptrdiff_t>(v.size()) : -1;
}

// The result points into the same document, which must outlive it, and the index must be below
// jsonArraySize() because this access is unchecked.
JsonRef jsonElement(JsonRef ref, std::size_t index) { return jsonRef(jsonOf(ref)[index]); }

JsonText jsonText(JsonRef ref, std::string& out) {
  const nlohmann::json& v = jsonOf(ref);
  if (v.is_null()) return JsonText::Null;
  if (!v.is_string()) return JsonText::Other;
  out = v.get<std::string>();
  return JsonText::Text;
}

bool FieldTraits<bool>::read(JsonRef ref, bool& out, LoadContext&) {
  const nlohmann::json& v = jsonOf(ref);
  if (v.is_boolean()) return out = v.get<bool>(), true;
  // Integers count as booleans, 0 as false and others such as 2 as true, but 1.0 is stored as a
  // float and refused.
  if (v.is_number_integer()) return out = v.get<long long>() != 0, true;
  return false;
}

bool FieldTraits<std::string>::read(JsonRef ref, std::string& out, LoadContext&) {
  const nlohmann::json& v = jsonOf(ref);
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool FieldTraits<Object*>::read(JsonRef ref, Object*& out, LoadContext& ctx) {
  const nlohmann::json& v = jsonOf(ref);
  if (v.is_null()) return out = nullptr, true;
  if (!v.is_string()) return false;
  Object** slot = &out;
  // Apply is a plain function pointer, so the lambda cannot capture; the slot travels as void* and
  // must be cast back to the exact type it was taken from.
  ctx.deferReference(v.get<std::string>(), slot, [](void* s, Object* o) { *static_cast<Object**>(s) = o; });
  return true;
}

bool FieldTraits<Transform*>::read(JsonRef ref, Transform*& out, LoadContext& ctx) {
  const nlohmann::json& v = jsonOf(ref);
  if (v.is_null()) return out = nullptr, true;
  if (!v.is_string()) return false;
  Transform** slot = &out;
  ctx.deferReference(v.get<std::string>(), slot, [](void* s, Object* o) {
    *static_cast<Transform**>(s) = o ? &o->transform() : nullptr;
  });
  return true;
}

Component* findComponentOf(Object* object, bool (*matches)(Component*)) {
  // A null object gets no error line here, since resolveAll() has already logged the path.
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (matches(c.get())) return c.get();
  log::error(layout_log::kNoReferencedComponent, object->path());
  return nullptr;
}

bool readArg(JsonRef ref, Arg& out, LoadContext& ctx) {
  const nlohmann::json& v = jsonOf(ref);
  if (v.is_null()) return out = std::monostate{}, true;
  if (v.is_boolean()) return out = v.get<bool>(), true;
  // Integers are tested before floats because a JSON integer would also pass as a float: 3 becomes
  // an int and 3.0 a float. One outside 32 bits, such as 3000000000, is refused rather than
  // rounded to a float.
  if (v.is_number_integer()) {
    long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    return out = static_cast<int>(n), true;
  }
  if (float f = 0.0f; jsonFloat(ref, f)) return out = f, true;
  if (v.is_string()) return out = v.get<std::string>(), true;
  if (v.is_object() && v.contains("object") && v["object"].is_string()) {
    // Until resolveAll() runs, the argument holds a null Object*, so it already has its final
    // kind.
    out = static_cast<Object*>(nullptr);
    Arg* slot = &out;
    ctx.deferReference(v["object"].get<std::string>(), slot,
                       [](void* s, Object* o) { *static_cast<Arg*>(s) = o; });
    return true;
  }
  return false;
}

bool FieldTraits<Binding>::read(JsonRef ref, Binding& out, LoadContext& ctx) {
  const nlohmann::json& v = jsonOf(ref);
  if (!v.is_object() || !v.contains("target") || !v["target"].is_string() || !v.contains("op") ||
      !v["op"].is_string())
    return false;
  if (v.contains("component") && !v["component"].is_string()) return false;
  // A missing component name becomes empty, which makes bindingComponent() search by operation
  // instead.
  out.component = v.value("component", std::string());
  out.operation = v["op"].get<std::string>();
  out.hasArg = v.contains("arg");
  if (out.hasArg && !readArg(jsonRef(v["arg"]), out.arg, ctx)) return false;
  Binding* slot = &out;
  // The target is queued last, so a binding refused for its argument never queues one.
  ctx.deferReference(v["target"].get<std::string>(), slot,
                     [](void* s, Object* o) { static_cast<Binding*>(s)->target = o; });
  return true;
}

namespace {
Component* bindingComponent(const Binding& b) {
  if (!b.target) {
    log::error(layout_log::kBindingTargetMissing, b.operation);
    return nullptr;
  }
  // Without a name, the first component whose registered type offers the operation wins, so
  // component order matters. With a name, the operation is not checked here but left to
  // Registry::invoke().
  if (b.component.empty()) {
    for (const auto& c : b.target->components()) {
      const TypeInfo* info = Registry::find(c->typeName());
      if (info && info->operations.count(b.operation)) return c.get();
    }
  } else if (Component* c = b.target->getComponent(b.component)) {
    return c;
  }
  log::error(layout_log::kBindingNoComponent, b.operation + ": " + b.target->path() + " has no component " +
                                                 (b.component.empty() ? std::string("with that operation") : b.component));
  return nullptr;
}
}  // namespace

bool invoke(const Binding& binding) {
  Component* c = bindingComponent(binding);
  return c && Registry::invoke(*c, binding.operation, binding.arg);
}

bool invoke(const Binding& binding, const Arg& arg) {
  Component* c = bindingComponent(binding);
  // The layout's own argument beats the caller's: a slider passing 0.7 to a binding with "arg": 1
  // sends 1.
  return c && Registry::invoke(*c, binding.operation, binding.hasArg ? binding.arg : arg);
}

void invokeAll(const std::vector<Binding>& bindings) {
  // Results are ignored, so one failing binding does not stop those after it.
  for (const Binding& b : bindings) invoke(b);
}

void invokeAll(const std::vector<Binding>& bindings, const Arg& arg) {
  for (const Binding& b : bindings) invoke(b, arg);
}

// A component argument is accepted as the object that owns it. A null Object* passes through as
// null, while a null Component* is refused because it has no owner to ask.
bool ArgTraits<Object*>::from(const Arg& a, Object*& out) {
  if (auto* o = std::get_if<Object*>(&a)) return out = *o, true;
  if (auto* c = std::get_if<Component*>(&a); c && *c) return out = &(*c)->object(), true;
  return false;
}

}  // namespace pel
