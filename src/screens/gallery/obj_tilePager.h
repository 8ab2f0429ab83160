// obj_tilePager: turns the pages of the gallery's tile grid.
//
// m_pages (layout setting) are the page objects, each holding a part of the
// tiles; exactly the current page is shown. onNextPage() / onPrevPage() move
// one page on or back and stop at the ends, where the matching arrow button
// (m_nextBtn / m_prevBtn) is hidden. m_pageText shows "current / count".
// The first page is current when the screen opens.
#pragma once

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Object;
class Text;
}  // namespace pel

class obj_tilePager : public pel::Component {
 public:
  std::vector<pel::Object*> m_pages;
  pel::Object* m_prevBtn = nullptr;
  pel::Object* m_nextBtn = nullptr;
  pel::Text* m_pageText = nullptr;

  static void describe(pel::TypeBuilder<obj_tilePager>& t);

  void onScreenOpen() override;

  void onNextPage();
  void onPrevPage();
  // Shows page `index` (clamped to the pages there are).
  void showPage(int index);
  int currentPage() const { return current_; }

 private:
  int current_ = 0;
};
