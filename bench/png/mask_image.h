// A deterministic picture shaped like a scratch mask: transparent black with
// soft-edged strokes of white, the same value in all four channels, rows
// bottom to top as a readable texture stores them.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> makeMaskImage(int width, int height);
