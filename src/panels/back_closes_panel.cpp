/*
 * Sends the back key to the top shown panel; topCloser decides both whether the key has a use now
 * and which button is clicked.
 */
#include "panels/back_closes_panel.h"

#include "platform/input/input.h"
#include "platform/runtime/object.h"

namespace pel {

void BackClosesPanel::describe(TypeBuilder<BackClosesPanel>& t) { t.field("Closers", &BackClosesPanel::Closers); }

void BackClosesPanel::onCreated() {
  input().addBackKeyUser(this, [this] { return topCloser() != nullptr; });
}

void BackClosesPanel::onDestroyed() { input().removeBackKeyUser(this); }

Button* BackClosesPanel::topCloser() const {
  Button* top = nullptr;
  // The loop runs to the end so that a later shown closer replaces an earlier one.
  for (Button* closer : Closers)
    if (closer && closer->object().activeInHierarchy()) top = closer;
  return top;
}

void BackClosesPanel::onFrame() {
  if (!input().keyDown(Key::Escape)) return;
  if (Button* top = topCloser()) top->click();
}

}  // namespace pel
