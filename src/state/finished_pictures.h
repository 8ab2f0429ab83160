// Finished pictures: which pictures the player has revealed completely at
// least once, kept in the preference store as "finished<itemID>" = 1.
//
// markFinished writes the flag and persists the store at once (false when the
// store could not be written; the flag stays in memory). The flag is never
// cleared by the app: a finished picture stays finished in the gallery.
#pragma once

#include <cstdint>
#include <string>

namespace pel {

std::string finishedKey(std::int32_t itemID);
bool isFinished(std::int32_t itemID);
bool markFinished(std::int32_t itemID);

}  // namespace pel
