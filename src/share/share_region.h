// The part of the screen a shared picture keeps: a card with a margin around
// it, below the banner's band.
//
// shareRegion(card, bandBottom, width, height): `card` (screen pixels, origin
// bottom-left, y up) grown on every side by one margin, rounded outwards to
// whole pixels, cut off at `bandBottom` (the screen height where the
// banner's band begins; `height` for a screen without one) and clipped to
// the width x height screen. The margin is kShareMargin times the card's
// shorter side, or less when the gap between the card and the band is
// narrower (none when the card reaches into the band), so it is the same on
// every side. Empty when nothing is left.
#pragma once

#include "platform/render/geometry.h"
#include "platform/render/region_copy.h"

namespace pel {

// The margin around a shared card, as a share of its shorter side.
inline constexpr float kShareMargin = 0.04f;

PixelRect shareRegion(const Rect& card, float bandBottom, int width, int height);

}  // namespace pel
