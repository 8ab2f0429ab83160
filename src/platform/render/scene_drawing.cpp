/*
 * Draws a scene's enabled cameras in order, from a render pass that looks up the open scene on
 * each run.
 */
#include "platform/render/scene_drawing.h"

#include <algorithm>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/graphics_context.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"

namespace pel {

void renderCameras(Scene& scene) {
  if (!GraphicsContext::current()) return;
  std::vector<Camera*> cameras;
  for (Camera* c : scene.findAll<Camera>())
    if (c->enabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    // A target camera at depth 5 still precedes a screen camera at depth 0.
    const bool aOffscreen = a->targetTexture != nullptr, bOffscreen = b->targetTexture != nullptr;
    if (aOffscreen != bOffscreen) return aOffscreen;
    return a->depth < b->depth;
  });
  for (Camera* c : cameras) c->render();
}

int installSceneDrawing(Engine& engine) {
  // The pass holds a reference to the engine, not a copy.
  return engine.addRenderPass(render_pass::kScene, [&engine] {
    if (Scene* scene = engine.scene()) renderCameras(*scene);
  });
}

}  // namespace pel
