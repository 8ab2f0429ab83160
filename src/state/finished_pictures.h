// Finished pictures: which pictures have a saved state that is a complete
// reveal, kept in the preference store as "finished<itemID>" = 1.
//
// The scratch screen marks a picture when it saves a completely revealed
// state and unmarks it when it saves one that is not (a finish that was
// never saved is not marked, so the gallery never promises a finished
// picture that reopening cannot load). markFinished / clearFinished write or
// remove the flag and persist the store at once (false when the store could
// not be written; the change stays in memory).
#pragma once

#include <cstdint>
#include <string>

namespace pel {

std::string finishedKey(std::int32_t itemID);
bool isFinished(std::int32_t itemID);
bool markFinished(std::int32_t itemID);
bool clearFinished(std::int32_t itemID);

}  // namespace pel
