/*
 * Searches from the top down: canvases are walked in reverse, and so are the graphics of each, so
 * the first graphic that accepts the point is the top-most and ends the search. Nothing is kept
 * between calls, and each query from the input facade runs a new search.
 */
#include "platform/ui/hit_test.h"

#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace pel {

std::vector<Canvas*> drawnCanvases() {
  std::vector<Canvas*> roots;
  if (!Engine::exists() || !Engine::current().scene()) return roots;
  for (Canvas* c : Engine::current().scene()->findAll<Canvas>())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  return roots;
}

UiHit raycastUi(const glm::vec2& screenPoint) {
  const std::vector<Canvas*> canvases = drawnCanvases();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    Camera* camera = (*c)->eventCamera();
    const std::vector<Graphic*> graphics = (*c)->object().getComponentsInChildren<Graphic>();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->raycastTarget || !(*g)->enabled()) continue;
      if ((*g)->hitBy(screenPoint, camera)) return {*g, camera};
    }
  }
  return {};
}

void installUiHitTest() {
  input().setUiHitTest([](int pointerId) {
    // Any negative id is answered with the mouse position, not just -1.
    if (pointerId < 0) return raycastUi(input().mousePosition()).graphic != nullptr;
    for (const Touch& t : input().touches())
      if (t.fingerId == pointerId) return raycastUi(t.position).graphic != nullptr;
    return false;
  });
}

}  // namespace pel
