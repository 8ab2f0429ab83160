/*
 * Claims the back key from creation to destruction, with a condition that always holds.
 */
#include "panels/back_key_use.h"

#include "platform/input/input.h"

namespace pel {

void BackKeyUse::describe(TypeBuilder<BackKeyUse>&) {}

void BackKeyUse::onCreated() {
  input().addBackKeyUser(this, [] { return true; });
}

void BackKeyUse::onDestroyed() { input().removeBackKeyUser(this); }

}  // namespace pel
