// Screen capture: the whole screen as drawn, as a texture, a render target or
// a PNG file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/readable_texture.h"
#include "platform/render/region_copy.h"
#include "platform/render/render_target.h"

namespace pel {

// The screen's pixels as drawn so far, in a new RGBA8 texture of the
// drawable's size; null after an error line without a current context.
std::shared_ptr<ReadableTexture> readScreen();
// The same for the part of the screen inside `region` (screen pixels, origin
// bottom-left), clipped to the screen; null after an error line when nothing
// of it is on the screen.
std::shared_ptr<ReadableTexture> readScreen(PixelRect region);

// Copies the screen's pixels as drawn so far into `to` on the GPU, exactly,
// bottom-left corner on bottom-left corner (what does not fit is left out);
// false when there is no current context or `to` is not valid.
bool copyScreenInto(RenderTarget& to);

// Queues a capture of the whole screen (or of the part inside `region`, as
// readScreen(region) cuts it) for the end of the current frame (after every
// render pass) and writes it there as a PNG file. A bare file
// name goes into the persistent data folder; anything with a '/' is used as
// the path it is. The file is written like every other file
// (files::replaceAtomically: a unique temporary created exclusively, then
// renamed), so it is complete once it exists and no link planted at its name
// is followed. Failures (no engine, no context, a file that cannot be
// written) are error lines and no file. `done`, when set, is told the outcome
// once: at the end of the frame, or at once when no capture can be queued.
void captureScreenshot(const std::string& fileName, std::function<void(bool written)> done = {},
                       std::optional<PixelRect> region = std::nullopt);

}  // namespace pel
