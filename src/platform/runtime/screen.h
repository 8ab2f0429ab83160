// The screen: the drawable size in pixels, as the app shell reports it
// (high-DPI aware). Screen positions everywhere above the shell have their
// origin at the bottom-left, y up.
#pragma once

namespace pel::screen {

int width();
int height();
void setSize(int width, int height);

}  // namespace pel::screen
