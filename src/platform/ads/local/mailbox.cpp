/*
 * Waiting reports sit unsorted in one vector; only the batch that a delivery takes out is sorted.
 */
#include "platform/ads/local/mailbox.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/engine.h"

namespace pel::ads {

void Mailbox::post(double due, std::function<void()> report) {
  items_.push_back({due, nextOrder_++, std::move(report)});
}

std::optional<double> Mailbox::nextDue() const {
  std::optional<double> due;
  for (const Item& item : items_) due = due ? std::min(*due, item.due) : item.due;
  return due;
}

std::size_t Mailbox::deliver(double now) {
  std::vector<Item> due;
  std::vector<Item> waiting;
  for (Item& item : items_) (Engine::clockReached(now, item.due) ? due : waiting).push_back(std::move(item));
  // The waiting list is settled before any report runs, so a report that posts adds to items_
  // without touching the batch being run.
  items_ = std::move(waiting);
  std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Item& item : due) item.report();
  return due.size();
}

}  // namespace pel::ads
