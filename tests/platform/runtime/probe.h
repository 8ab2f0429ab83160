// A component for runtime tests that writes every hook it sees into a shared
// journal, and runs an operation or a task when asked.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/runtime/component.h"
#include "platform/runtime/enum_values.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"

namespace pel::test {

// An enum field whose values are not 0, 1, 2 ...
enum class ProbeMode { Off = 0, Fast = 3, Slow = 7 };

// A static inside an inline function is one object for the whole program, so all test files
// including this header share the journal. It lives until exit, which is why fixtures clear it.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Has a field of each kind the layout tests set, from plain numbers to references and bindings, so
// one component type can serve them all.
class Probe : public Component {
 public:
  std::string m_label = "probe";
  int m_count = 0;
  float m_speed = 0.0f;
  glm::vec2 m_offset{0.0f};
  ProbeMode m_mode = ProbeMode::Off;
  Object* m_other = nullptr;
  Probe* m_peer = nullptr;
  std::vector<Binding> m_onPress;
  bool m_delayInCreated = false;
  bool m_taskInOpen = false;

  // These strings are the names that layouts, bindings and delayed calls use; a member left out
  // here can't be reached from them.
  static void describe(TypeBuilder<Probe>& t) {
    t.field("m_label", &Probe::m_label)
        .field("m_count", &Probe::m_count)
        .field("m_speed", &Probe::m_speed)
        .field("m_offset", &Probe::m_offset)
        .field("m_mode", &Probe::m_mode)
        .field("m_other", &Probe::m_other)
        .field("m_peer", &Probe::m_peer)
        .field("m_onPress", &Probe::m_onPress)
        .field("m_delayInCreated", &Probe::m_delayInCreated)
        .field("m_taskInOpen", &Probe::m_taskInOpen)
        .op("ping", &Probe::ping)
        .op("add", &Probe::add)
        .op("rename", &Probe::rename);
  }

  void onCreated() override {
    note("created");
    // Even with zero delay the call goes through the queue and does not run inside this hook.
    if (m_delayInCreated) invokeLater("ping", 0.0f);
  }
  void onScreenOpen() override {
    note("open");
    if (m_taskInOpen) startTask(steps());
  }
  void onFrame() override { note("tick"); }
  void onDestroyed() override { note("destroyed"); }

  void ping() { note("ping"); }
  void add(int n) { m_count += n; }
  void rename(std::string s) { m_label = std::move(s); }
  void press() { invokeAll(m_onPress); }

  // A coroutine: the first line is written when the task starts, and the rest waits until the
  // engine resumes it in a later frame.
  Task steps() {
    note("task start");
    co_await NextFrame{};
    note("task step");
  }

  // The label is read at the moment of writing, so lines after a rename carry the new name.
  void note(const std::string& what) { journal().push_back(m_label + ":" + what); }
};

// Has to run before a layout naming "Probe" is built, or that type is unknown.
inline void registerProbe() { Registry::add<Probe>("Probe"); }

}  // namespace pel::test

// Lists the values a layout may give to a ProbeMode field. A value added to the enum must be added
// here too, or layouts using it are refused.
template <>
struct pel::EnumValues<pel::test::ProbeMode> {
  static constexpr pel::test::ProbeMode all[] = {pel::test::ProbeMode::Off, pel::test::ProbeMode::Fast,
                                                 pel::test::ProbeMode::Slow};
};
