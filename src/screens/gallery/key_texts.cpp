/*
 * Writes both counts in decimal with an arrow between them.
 */
#include "screens/gallery/key_texts.h"

namespace pel {

std::string keyChangeText(int from, int to) { return std::to_string(from) + " \u2192 " + std::to_string(to); }

}  // namespace pel
