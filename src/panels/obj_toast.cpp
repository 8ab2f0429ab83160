/*
 * Shows a note and hides it by checking the engine clock on its frame ticks.
 */
#include "panels/obj_toast.h"

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/ui/text.h"

void obj_toast::describe(pel::TypeBuilder<obj_toast>& t) {
  t.field("m_text", &obj_toast::m_text).field("m_seconds", &obj_toast::m_seconds).op("show", &obj_toast::show);
}

void obj_toast::show(const std::string& text) {
  if (m_text) m_text->text = text;
  shownAt_ = pel::Engine::current().time();
  object().setActive(true);
}

void obj_toast::onFrame() {
  pel::Engine& engine = pel::Engine::current();
  // Shown at 10.0 with m_seconds 2, a frame at 10.5 requests one at 12.0, which hides the object.
  if (pel::Engine::clockReached(engine.time(), shownAt_ + m_seconds)) object().setActive(false);
  else engine.requestFrameAt(shownAt_ + m_seconds);  // a window that draws on demand wakes to hide it
}
