// obj_toast: a short note that confirms what just happened ("Saved",
// "Shared"), shown over the screen and gone by itself.
//
// On the toast's own screen object (hidden in the layout). show(text) puts
// `text` into m_text and shows the object; it hides itself m_seconds of
// clock time later (a newer show starts the time again). It fades in over
// the first kFadeSeconds and out over the last kFadeSeconds: every Graphic
// of the object and its children takes its layout alpha times the fade
// (read at the first show). It never takes the pointer: its graphics should
// not be raycast targets.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Graphic;
class Object;
class Text;
}  // namespace pel

class obj_toast : public pel::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  pel::Text* m_text = nullptr;
  float m_seconds = 2.0f;

  static void describe(pel::TypeBuilder<obj_toast>& t);

  void show(const std::string& text);
  void onFrame() override;

  // The fade now: 0 hidden .. 1 fully shown.
  float opacity() const { return opacity_; }

 private:
  void collect(pel::Object& object);
  void apply(float opacity);

  double shownAt_ = 0.0;
  float opacity_ = 0.0f;
  bool collected_ = false;
  std::vector<std::pair<pel::Graphic*, float>> graphics_;
};
