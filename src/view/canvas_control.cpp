#include "view/canvas_control.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas_scaler.h"

void CanvasControl::describe(pel::TypeBuilder<CanvasControl>& t) {
  t.field("m_testText", &CanvasControl::m_testText);
}

void CanvasControl::onCreated() { fit(); }
void CanvasControl::onScreenOpen() { fit(); }

void CanvasControl::fit() {
  const int w = pel::screen::width();
  const int h = pel::screen::height();
  const std::string size = std::to_string(w) + " : " + std::to_string(h);
  if (m_testText) m_testText->text = size;
  if (static_cast<float>(w) / static_cast<float>(h) > 0.5625f) {
    auto* scaler = object().getComponent<pel::CanvasScaler>();
    if (!scaler) {
      pel::log::error("CanvasControl: " + object().path() + " has no CanvasScaler");
      return;
    }
    scaler->matchWidthOrHeight = 1.0f;
    if (m_testText) m_testText->text = size + " ipad";
  }
}
