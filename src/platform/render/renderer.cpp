/*
 * Works out the world box afresh from the local one on each call.
 */
#include "platform/render/renderer.h"

#include "platform/runtime/transform.h"

namespace pel {

Bounds Renderer::bounds() const { return localBounds().transformed(transform().localToWorld()); }

}  // namespace pel
