/*
 * Keeps one page of tiles visible and the arrows and page label in step with it. Opening the
 * screen and both arrows go through showPage, which is the one place that changes current_.
 */
#include "screens/gallery/obj_tilePager.h"

#include <algorithm>
#include <string>

#include "platform/runtime/object.h"
#include "platform/ui/text.h"

void obj_tilePager::describe(pel::TypeBuilder<obj_tilePager>& t) {
  t.field("m_pages", &obj_tilePager::m_pages)
      .field("m_prevBtn", &obj_tilePager::m_prevBtn)
      .field("m_nextBtn", &obj_tilePager::m_nextBtn)
      .field("m_pageText", &obj_tilePager::m_pageText)
      .op("onNextPage", &obj_tilePager::onNextPage)
      .op("onPrevPage", &obj_tilePager::onPrevPage);
}

void obj_tilePager::onScreenOpen() { showPage(0); }

void obj_tilePager::onNextPage() { showPage(current_ + 1); }

void obj_tilePager::onPrevPage() { showPage(current_ - 1); }

void obj_tilePager::showPage(int index) {
  const int count = static_cast<int>(m_pages.size());
  // The inner max keeps the upper bound at 0 for an empty list, as clamp needs it no lower than
  // the lower bound. With 3 pages, asking for 3 stays at 2.
  current_ = std::clamp(index, 0, std::max(count - 1, 0));
  for (int i = 0; i < count; ++i)
    if (m_pages[i]) m_pages[i]->setActive(i == current_);
  if (m_prevBtn) m_prevBtn->setActive(current_ > 0);
  if (m_nextBtn) m_nextBtn->setActive(current_ < count - 1);
  // Counts from 1 for the reader: index 0 of 3 reads "1 / 3", and no pages read "0 / 0".
  if (m_pageText) m_pageText->text = std::to_string(count == 0 ? 0 : current_ + 1) + " / " + std::to_string(count);
}
