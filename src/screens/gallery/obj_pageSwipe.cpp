/*
 * Turns a held drag into at most one page change: onDrag measures the movement and calls the
 * pager, and onFrame re-arms it after release.
 */
#include "screens/gallery/obj_pageSwipe.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/runtime/object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/rect_transform.h"
#include "screens/gallery/obj_tilePager.h"

void obj_pageSwipe::describe(pel::TypeBuilder<obj_pageSwipe>& t) { t.field("m_pager", &obj_pageSwipe::m_pager); }

void obj_pageSwipe::onFrame() {
  // Once nothing is pressed, the next press may turn a page again.
  if (turned_ && pel::input().touchCount() == 0 && !pel::input().mouseButton(0)) turned_ = false;
}

void obj_pageSwipe::onDrag(const pel::PointerEvent& event) {
  if (!m_pager || turned_) return;
  const glm::vec2 moved = event.position - event.pressPosition;
  auto* rect = object().getComponent<pel::RectTransform>();
  const float width = rect ? rect->screenRect(rect->eventCamera()).width : static_cast<float>(pel::screen::width());
  // Measured from the press point: on an object 800 wide, 200 sideways is enough, but 200 sideways
  // with 200 up is not, since a tie counts as vertical.
  if (std::abs(moved.x) < width / 4.0f || std::abs(moved.x) <= std::abs(moved.y)) return;
  turned_ = true;
  if (moved.x < 0.0f) m_pager->onNextPage();
  else m_pager->onPrevPage();
}
