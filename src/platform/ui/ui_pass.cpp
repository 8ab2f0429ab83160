/*
 * Draws the canvases from a single render pass that its users share by counting. retainUiPass adds
 * the pass for the first user and releaseUiPass removes it after the last. In between, drawUi
 * readies the GPU parts, lets drawCanvas record each canvas in the order of drawnCanvases, and
 * executes the whole command list once. The state lives in one static PassState.
 */
#include "platform/ui/ui_pass.h"

#include <memory>
#include <vector>

#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/readable_texture.h"
#include "platform/render/shader.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_log.h"
#include "platform/ui/ui_mesh.h"

namespace pel {
namespace {

// What the pass keeps between frames; GPU parts are made at the first draw
// in a context and remade for a new one.
struct PassState {
  Engine* engine = nullptr;
  int passId = 0;
  int users = 0;
  std::uint64_t contextSerial = 0;
  std::shared_ptr<Material> material;
  std::shared_ptr<ReadableTexture> white;
  std::vector<std::shared_ptr<Mesh>> meshes;
  CommandList list{"ui"};
};

PassState& state() {
  static PassState s;
  return s;
}

bool prepareGpu(PassState& s) {
  GraphicsContext* context = GraphicsContext::current();
  if (!context) return false;
  // The meshes, material and white texture belong to one context, so a new serial rebuilds them.
  // An invalid shader is not retried within a context; drawUi then skips drawing.
  if (s.contextSerial == context->serial() && s.material) return s.material->shader()->valid();
  s.contextSerial = context->serial();
  s.meshes.clear();
  s.list.clear();
  const std::string file = Resources::find("shaders/ui_default", {".glsl"});
  if (file.empty()) log::error(ui_log::kShaderMissing, "shaders/ui_default.glsl");
  s.material = Material::create(Shader::fromFile(file));
  s.white = ReadableTexture::create(1, 1);
  s.white->setPixel(0, 0, glm::vec4(1.0f));
  s.white->apply();
  return s.material->shader()->valid();
}

// Neighbouring quads drawn by one draw: the same texture and material (null:
// the pass's own).
struct Run {
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Material> material;
  std::vector<UiVertex> vertices;
};

void drawCanvas(PassState& s, Canvas& canvas, size_t& meshIndex) {
  // The layout has to reach the scene nodes before localToWorld is read from them below.
  for (RectTransform* rect : canvas.object().getComponentsInChildren<RectTransform>()) rect->sync();
  const std::vector<Graphic*> graphics = canvas.object().getComponentsInChildren<Graphic>();

  // Quads first, textures after: texts add glyphs to their atlas while
  // building, and the atlas is uploaded once they all have.
  std::vector<std::vector<UiVertex>> quads(graphics.size());
  for (size_t i = 0; i < graphics.size(); ++i)
    if (graphics[i]->enabled() && graphics[i]->rectTransform()) graphics[i]->buildMesh(quads[i]);

  std::vector<Run> runs;
  for (size_t i = 0; i < graphics.size(); ++i) {
    if (quads[i].empty()) continue;
    std::shared_ptr<Texture> texture = graphics[i]->mainTexture();
    // Replaced before runs are compared, so neighbouring graphics without a picture can share a
    // draw; white leaves their vertex colours as they are.
    if (!texture) texture = s.white;
    const glm::mat4 toWorld = graphics[i]->transform().localToWorld();
    const std::shared_ptr<Material>& material = graphics[i]->material;
    // Only the latest run is extended, which keeps the drawing order where graphics overlap.
    // Textures A, B, A therefore make three runs; joining the two A runs would move one of them
    // past B.
    if (runs.empty() || runs.back().texture != texture || runs.back().material != material)
      runs.push_back({texture, material, {}});
    for (UiVertex v : quads[i]) {
      // Corners are stored in world space because graphics with different transforms may share a
      // run; that is why drawMesh gets an identity matrix.
      v.position = glm::vec3(toWorld * glm::vec4(v.position, 1.0f));
      runs.back().vertices.push_back(v);
    }
  }
  if (runs.empty()) return;

  s.list.setViewProjection(glm::mat4(1.0f), uiWorldToClip(canvas.eventCamera()));
  for (const Run& run : runs) {
    // The index runs on across canvases, since nothing is drawn until the list executes: refilling
    // a mesh already recorded this frame would change the earlier draw. Meshes are kept for later
    // frames, and the pool grows only when a frame needs more.
    if (meshIndex == s.meshes.size()) s.meshes.push_back(Mesh::create());
    const std::shared_ptr<Mesh>& mesh = s.meshes[meshIndex++];
    fillUiMesh(*mesh, run.vertices);
    // A graphic's own material keeps the picture it was given, if any.
    const bool ownPicture = run.material && run.material->mainTexture();
    s.list.drawMesh(mesh, glm::mat4(1.0f), run.material ? run.material : s.material, -1,
                    ownPicture ? nullptr : run.texture);
  }
}
}  // namespace

void drawUi() {
  PassState& s = state();
  if (!prepareGpu(s)) return;
  s.list.clear();
  s.list.setRenderTarget(nullptr);
  size_t meshIndex = 0;
  for (Canvas* canvas : drawnCanvases()) drawCanvas(s, *canvas, meshIndex);
  s.list.execute();
  s.list.clear();
}

void retainUiPass() {
  PassState& s = state();
  Engine& engine = Engine::current();
  // The pass belongs to one engine, so for a different one the count starts again at 1 with a
  // newly added pass.
  if (s.users > 0 && s.engine == &engine) {
    ++s.users;
    return;
  }
  s.engine = &engine;
  s.users = 1;
  s.passId = engine.addRenderPass(render_pass::kUi, drawUi);
  resetPointerDispatch();
}

void releaseUiPass() {
  PassState& s = state();
  // The stored engine may already be gone, so its pointer is compared with the current engine
  // before it is used.
  if (s.users == 0 || !Engine::exists() || &Engine::current() != s.engine) return;
  if (--s.users > 0) return;
  s.engine->removeRenderPass(s.passId);
  s.engine = nullptr;
}

}  // namespace pel
