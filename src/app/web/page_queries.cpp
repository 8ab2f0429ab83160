// What the page (and the browser test driving it) can ask the running app:
// the screen now open, the frame counter, where a UI element of the screen
// is, so a tap can be aimed at a button by its layout path the way a user
// aims at what they see, and what a shown text says.
#include <emscripten.h>

#include <cmath>
#include <string>

#include "platform/render/graphics_context.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
pel::Scene* openScene() { return pel::Engine::exists() ? pel::Engine::current().scene() : nullptr; }
}  // namespace

// The name of the screen now open ("" before the first).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelloria_web_screen() {
  static std::string name;
  pel::Scene* scene = openScene();
  name = scene ? scene->name() : "";
  return name.c_str();
}

// Frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE double pelloria_web_frame() {
  return pel::Engine::exists() ? static_cast<double>(pel::Engine::current().frameCount()) : -1.0;
}

// "x y width height" of the shown UI element at `path` of the open screen, in
// CSS pixels from the canvas's top-left corner; "" when there is no such
// element or it is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelloria_web_locate(const char* path) {
  static std::string answer;
  answer.clear();
  pel::Scene* scene = openScene();
  pel::GraphicsContext* context = pel::GraphicsContext::current();
  pel::Object* object = scene ? scene->find(path) : nullptr;
  pel::RectTransform* rect = object ? object->getComponent<pel::RectTransform>() : nullptr;
  if (!rect || !context || !object->activeInHierarchy()) return answer.c_str();
  const double cssPerPixel = EM_ASM_DOUBLE({ return 1 / window.devicePixelRatio; });
  const pel::Rect r = rect->screenRect(rect->eventCamera());
  const double top = context->drawableHeight() - r.yMax();
  auto put = [&](double pixels) { answer += std::to_string(pixels * cssPerPixel) + " "; };
  put(r.x);
  put(top);
  put(r.width);
  put(r.height);
  return answer.c_str();
}

// The text of the shown element at `path` of the open screen: its own Text,
// else that of its first child with one; "" when there is none or it is
// hidden.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelloria_web_text(const char* path) {
  static std::string answer;
  answer.clear();
  pel::Scene* scene = openScene();
  pel::Object* object = scene ? scene->find(path) : nullptr;
  if (!object || !object->activeInHierarchy()) return answer.c_str();
  const pel::Text* text = object->getComponent<pel::Text>();
  for (std::size_t i = 0; !text && i < object->children().size(); ++i)
    text = object->children()[i]->getComponent<pel::Text>();
  if (text) answer = text->text;
  return answer.c_str();
}
