// Screen capture: the whole screen as drawn, as a texture or a PNG file.
#pragma once

#include <memory>
#include <string>

#include "platform/render/readable_texture.h"

namespace pel {

// The screen's pixels as drawn so far, in a new RGBA8 texture of the
// drawable's size; null after an error line without a current context.
std::shared_ptr<ReadableTexture> readScreen();

// Queues a capture of the whole screen for the end of the current frame
// (after every render pass) and writes it there as a PNG file. A bare file
// name goes into the persistent data folder; anything with a '/' is used as
// the path it is. The file is complete once it exists. Failures (no engine,
// no context, a file that cannot be written) are error lines and no file.
void captureScreenshot(const std::string& fileName);

}  // namespace pel
