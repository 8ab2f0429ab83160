// Internal to platform/render: the one way pixels come back from the GPU.
// Reads the w x h block at (x, y) of `framebuffer` (origin bottom-left) as
// 8-bit RGBA rows, tightly packed, into `out`, after every drawing queued
// before has finished. The read framebuffer binding is left on `framebuffer`.
//
// Finishing first is not only the GL rule (a read-back sees everything
// queued before it) but what keeps it true on Mesa 22's llvmpipe: with its
// rasteriser threads, a target that was sampled, then cleared and sampled
// again, reads back as it was before the clear unless the queue is drained.
// Where glReadPixels waits for the drawing anyway, glFinish adds no wait.
#pragma once

#include <cstdint>

namespace pel::detail {

void readFramebuffer(unsigned framebuffer, int x, int y, int w, int h, std::uint8_t* out);

}  // namespace pel::detail
