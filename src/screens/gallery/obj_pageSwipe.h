// obj_pageSwipe: turns the gallery's pages with a horizontal swipe.
//
// On the object that holds the pages (it needs a graphic that takes hits,
// such as a clear image behind the tiles). A drag that began on it or on one
// of its tiles turns m_pager one page on (to the left) or back (to the right)
// once it has gone a quarter of the object's width (on the screen) sideways,
// further than up or down; one press turns at most one page. The tile the press began on is
// then on a hidden page, so the release clicks nothing.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/pointer_events.h"

class obj_tilePager;

class obj_pageSwipe : public pel::Component, public pel::DragHandler {
 public:
  obj_tilePager* m_pager = nullptr;

  static void describe(pel::TypeBuilder<obj_pageSwipe>& t);

  void onFrame() override;
  void onDrag(const pel::PointerEvent& event) override;

 private:
  // Whether the press now held has turned a page already.
  bool turned_ = false;
};
