// The UI hit test: which UI element a screen point is over.
//
// It looks at what the UI pass draws: the shown root canvases of the open
// screen in layout order, and in each the shown, enabled graphics in
// hierarchy order; later ones are on top. The hit is the top-most graphic
// with raycastTarget on whose rectangle (through its canvas's event camera)
// holds the point and whose hit filters all accept it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace pel {

class Camera;
class Canvas;
class Graphic;

struct UiHit {
  Graphic* graphic = nullptr;  // null: no UI element under the point
  Camera* eventCamera = nullptr;
};

// The shown root canvases of the open screen, bottom first.
std::vector<Canvas*> drawnCanvases();
// The top-most graphic under a screen point that takes hits.
UiHit raycastUi(const glm::vec2& screenPoint);
// Makes the input facade's isPointerOverUI answer from raycastUi: the mouse
// position for pointer -1, else the position of the touch with that finger
// id (false for a finger that is not down).
void installUiHitTest();

}  // namespace pel
