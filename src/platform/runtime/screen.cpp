/*
 * Holds the drawable size, 540 by 960 at first, with each side kept at least 1.
 */
#include "platform/runtime/screen.h"

namespace pel::screen {
namespace {
int w = 540;
int h = 960;
}  // namespace

int width() { return w; }
int height() { return h; }
void setSize(int width, int height) {
  w = width > 0 ? width : 1;
  h = height > 0 ? height : 1;
}

}  // namespace pel::screen
