// Scene drawing: the frame loop's camera pass.
//
// installSceneDrawing() adds a render pass (order render_pass::kScene,
// before the UI) that renders the cameras of the open screen each frame:
// the shown, enabled cameras with a target first, then those drawing to the
// screen, each group by ascending depth, ties in layout order. Without a
// current graphics context the pass does nothing.
#pragma once

namespace pel {

class Engine;
class Scene;

// Adds the pass; returns its id for Engine::removeRenderPass.
int installSceneDrawing(Engine& engine);
// Renders the cameras of `scene` once, in the order above.
void renderCameras(Scene& scene);

}  // namespace pel
