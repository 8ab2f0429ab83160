// A picture on its way in: the app shell (a file dropped on the window, the
// --import option, the browser's file input) hands over what it read, and
// the gallery takes it to the card maker ("S_ownPicture") the next time it is
// on the screen, so a picture dropped while another screen is open never
// costs the player what they were doing there.
//
// An import is either the picture's pixels (8-bit RGBA, bottom row first)
// or the message that says why the file cannot be used. A new offer
// replaces one not taken yet. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pel::own {

struct Import {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::string refusal;  // the player's message when the file cannot be used
};

void offerImport(Import picture);
bool importWaiting();
// The import waiting, which is then no longer waiting; none when there is none.
std::optional<Import> takeImport();

}  // namespace pel::own
