// One function per background pattern: each returns an opaque sheet of the
// given size, a pure function of the size (noise and scatter use fixed seeds).
// Shapes are laid out relative to the width, so a smaller sheet is the same
// picture at a lower resolution.
#pragma once

#include "image.h"

namespace content {

Image rainbowSheet(int width, int height);
Image holographicSheet(int width, int height);
Image goldSheet(int width, int height);
Image silverSheet(int width, int height);
Image neonSheet(int width, int height);
Image galaxySheet(int width, int height);
Image auroraSheet(int width, int height);
Image confettiSheet(int width, int height);
Image candySheet(int width, int height);
Image oceanSheet(int width, int height);

}  // namespace content
