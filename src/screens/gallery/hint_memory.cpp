/*
 * Keeps a dismissed hint hidden by way of one stored preference: remember writes it, and onCreated
 * reads it before the hint is used.
 */
#include "screens/gallery/hint_memory.h"

#include "platform/runtime/object.h"
#include "platform/storage/preferences.h"

void HintMemory::describe(pel::TypeBuilder<HintMemory>& t) {
  t.field("Key", &HintMemory::Key).op("remember", &HintMemory::remember);
}

void HintMemory::onCreated() {
  if (!Key.empty() && pel::prefs().getInt(Key, 0) == 1) object().setActive(false);
}

void HintMemory::remember() {
  if (Key.empty()) return;
  pel::prefs().setInt(Key, 1);
  pel::prefs().save();
}
