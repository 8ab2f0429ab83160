// Texts of the key panels: how a change of the key count reads.
#pragma once

#include <string>

namespace pel {

// "<from> → <to>" (U+2192 between two spaces), e.g. "3 → 2".
std::string keyChangeText(int from, int to);

}  // namespace pel
