/*
 * Fades a note by scaling its graphics' alpha. show sets the start time, onFrame works out the
 * opacity from the clock and hides the object at the end, and apply writes it to the graphics
 * found by collect.
 */
#include "panels/obj_toast.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

void obj_toast::describe(pel::TypeBuilder<obj_toast>& t) {
  t.field("m_text", &obj_toast::m_text).field("m_seconds", &obj_toast::m_seconds).op("show", &obj_toast::show);
}

void obj_toast::show(const std::string& text) {
  // Runs once, before apply first scales anything: a later reading would take a faded alpha for
  // the full one.
  if (!collected_) {
    collect(object());
    collected_ = true;
  }
  if (m_text) m_text->text = text;
  // Backdating the start skips the fade in, so with the default 2 seconds a repeated show lasts
  // 1.8 more.
  const bool wasShown = object().activeSelf() && opacity_ > 0.0f;
  // A toast already up stays up; a new one fades in.
  shownAt_ = pel::Engine::current().time() - (wasShown ? kFadeSeconds : 0.0);
  apply(wasShown ? 1.0f : 0.0f);
  object().setActive(true);
  pel::Engine::current().requestFrame();
}

void obj_toast::onFrame() {
  pel::Engine& engine = pel::Engine::current();
  const double end = shownAt_ + m_seconds;
  if (pel::Engine::clockReached(engine.time(), end)) {
    apply(0.0f);
    object().setActive(false);
    return;
  }
  const double since = engine.time() - shownAt_, left = end - engine.time();
  const float fadeIn = static_cast<float>(std::clamp(since / kFadeSeconds, 0.0, 1.0));
  const float fadeOut = static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
  // The smaller fade wins: 0.1 s after the start gives min(0.5, 1) = 0.5.
  apply(std::min(fadeIn, fadeOut));
  // A window that draws on demand keeps drawing while the toast fades, and
  // wakes to start the fade out.
  if (opacity_ < 1.0f) engine.requestFrame();
  else engine.requestFrameAt(end - kFadeSeconds);
}

void obj_toast::collect(pel::Object& object) {
  if (auto* graphic = object.getComponent<pel::Graphic>()) graphics_.emplace_back(graphic, graphic->color.a);
  for (const auto& child : object.children()) collect(*child);
}

void obj_toast::apply(float opacity) {
  opacity_ = opacity;
  for (auto& [graphic, alpha] : graphics_) graphic->color.a = alpha * opacity;
}
