// The pixels of any texture on the CPU: 8-bit RGBA, bottom row first. A
// readable texture gives its CPU copy; any other texture (a render target, a
// texture whose copy was dropped after upload) is read back from the GPU
// through a framebuffer, which waits for the drawing queued before. Fails,
// after an error line, for a texture that is not valid, without a current
// context, or in a format the GPU cannot read back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace pel {

bool texturePixels(const Texture& texture, std::vector<std::uint8_t>& rgba);

}  // namespace pel
