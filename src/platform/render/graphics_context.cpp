/*
 * Tracks the current context in one global pointer and numbers contexts from 1, which keeps serial
 * 0 free to mean none.
 */
#include "platform/render/graphics_context.h"

#include "platform/runtime/screen.h"

namespace pel {
namespace {
GraphicsContext* currentContext = nullptr;
std::uint64_t nextSerial = 1;
}  // namespace

GraphicsContext::GraphicsContext() : serial_(nextSerial++) {}

GraphicsContext::~GraphicsContext() { forgetIfCurrent(); }

bool GraphicsContext::makeCurrent() {
  if (!valid() || !bindNative()) return false;
  // Recorded only after the native bind succeeds, so a failed call leaves the earlier pointer and
  // screen size alone.
  currentContext = this;
  screen::setSize(drawableWidth(), drawableHeight());
  return true;
}

GraphicsContext* GraphicsContext::current() { return currentContext; }

void GraphicsContext::drawableResized() {
  if (currentContext == this) screen::setSize(drawableWidth(), drawableHeight());
}

void GraphicsContext::forgetIfCurrent() {
  if (currentContext == this) currentContext = nullptr;
}

}  // namespace pel
