// Fuzzes the screen-layout loader with arbitrary JSON texts, against a
// component with a field of every kind the loader reads. Whatever the text
// holds, building the screen and cloning its objects must not crash, throw or
// leave a field with a value its type cannot hold.
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/runtime/component.h"
#include "platform/runtime/enum_values.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/scene.h"

namespace {

// The values are out of order and leave gaps, so integers such as 0 or 3 name no enumerator. A
// reader that merely casts a number would leave one of them in the field.
enum class Mode { Low = 4, Medium = 2, High = 1 };

}  // namespace

// A specialisation has to stand in a namespace enclosing pel's template, so the unnamed namespace
// is closed before it and opened again after it.
template <>
struct pel::EnumValues<Mode> {
  static constexpr Mode all[] = {Mode::Low, Mode::Medium, Mode::High};
};

namespace {

class Everything : public pel::Component {
 public:
  bool flag = false;
  int count = 0;
  // A number such as 300 fits an int but not this field, whose range is -128 to 127.
  std::int8_t small = 0;
  float speed = 0.0f;
  double precise = 0.0;
  Mode mode = Mode::High;
  std::string label;
  glm::vec3 place{0.0f};
  std::vector<float> weights;
  pel::Object* other = nullptr;
  pel::Transform* node = nullptr;
  Everything* peer = nullptr;
  std::vector<pel::Binding> onPress;

  // Ties the names a layout can use to the members. A new member has to be listed here as well, or
  // the fuzzer never reaches it by name.
  static void describe(pel::TypeBuilder<Everything>& t) {
    t.field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("small", &Everything::small)
        .field("speed", &Everything::speed)
        .field("precise", &Everything::precise)
        .field("mode", &Everything::mode)
        .field("label", &Everything::label)
        .field("place", &Everything::place)
        .field("weights", &Everything::weights)
        .field("other", &Everything::other)
        .field("node", &Everything::node)
        .field("peer", &Everything::peer)
        .field("onPress", &Everything::onPress)
        .op("ping", &Everything::ping)
        .op("add", &Everything::add);
  }
  void ping() {}
  void add(int n) { count += n; }

  // Tests only the fields that can hold a bad value: an enum outside its list, or a floating-point
  // number that is infinite or NaN. A number like 1e39 is finite as a double but becomes infinite
  // when narrowed to float.
  bool sound() const {
    const bool knownMode = mode == Mode::Low || mode == Mode::Medium || mode == Mode::High;
    bool finite = std::isfinite(speed) && std::isfinite(precise) && std::isfinite(place.x) &&
                  std::isfinite(place.y) && std::isfinite(place.z);
    for (float w : weights) finite = finite && std::isfinite(w);
    return knownMode && finite;
  }
};

// Visits the object and all its descendants depth first; the abort is what the fuzzer reports as a
// finding.
void checkTree(const pel::Object& object) {
  for (const auto& component : object.components()) {
    if (auto* e = dynamic_cast<Everything*>(component.get()); e && !e->sound()) std::abort();
  }
  for (const auto& child : object.children()) checkTree(*child);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pel::log::setEcho(false);
  // Registration happens once, before the first input, since the registry is shared by all inputs.
  // A layout reaches the component under this name.
  pel::Registry::add<Everything>("Everything");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // With exceptions off, malformed text yields a discarded value instead of a throw, and such
  // input ends at the next check.
  nlohmann::json layout =
      nlohmann::json::parse(bytes, bytes + size, nullptr, /*allow_exceptions=*/false);
  if (layout.is_discarded()) return 0;
  std::unique_ptr<pel::Scene> scene = pel::buildSceneFrom("fuzz", std::move(layout));
  if (!scene) return 0;
  // The roots are copied out first, so the loop below does not depend on the scene's own list
  // staying unchanged while objects are cloned.
  std::vector<pel::Object*> roots;
  for (const auto& root : scene->roots()) roots.push_back(root.get());
  for (pel::Object* root : roots) {
    checkTree(*root);
    if (pel::Object* copy = root->clone()) checkTree(*copy);
  }
  return 0;
}
