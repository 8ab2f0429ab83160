/*
 * Builds the clear commands once and shares them with the pass's lambda, which keeps them alive
 * and executes them only while a graphics context is current.
 */
#include "app/screen_clear.h"

#include <memory>

#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/runtime/engine.h"

namespace pel::app {

void clearScreenFirst(Engine& engine) {
  auto clear = std::make_shared<CommandList>("clear screen");
  clear->clearColor({0.0f, 0.0f, 0.0f, 1.0f});
  engine.addRenderPass(render_pass::kClearScreen, [clear] {
    if (GraphicsContext::current()) clear->execute();
  });
}

}  // namespace pel::app
