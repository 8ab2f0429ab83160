/*
 * Keeps one integer flag per picture in the preference store; clearing deletes the key instead of
 * writing 0, so unmarked pictures leave no entry.
 */
#include "state/finished_pictures.h"

#include "platform/storage/preferences.h"

namespace pel {

std::string finishedKey(std::int32_t itemID) { return "finished" + std::to_string(itemID); }

bool isFinished(std::int32_t itemID) { return prefs().getInt(finishedKey(itemID)) == 1; }

bool markFinished(std::int32_t itemID) {
  prefs().setInt(finishedKey(itemID), 1);
  return prefs().save();
}

bool clearFinished(std::int32_t itemID) {
  prefs().deleteKey(finishedKey(itemID));
  return prefs().save();
}

}  // namespace pel
