/*
 * Records drawing commands as values and replays them in order against the current graphics
 * context. The recording methods only append to one vector and make no GL call; execute() walks
 * that vector with three pieces of running state: the current target, whether it can be drawn
 * into, and the view-projection matrix. Meshes go through detail::drawMesh, and the pixels a
 * command may have recoloured are then noted on the render target, if there is one. copyToTarget()
 * takes the same path with a list of one command.
 */
#include "platform/render/command_list.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_log.h"
#include "platform/render/detail/builtins.h"
#include "platform/render/detail/draw.h"
#include "platform/render/detail/gles.h"
#include "platform/render/graphics_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"

namespace pel {
namespace {
// Binds the framebuffer of `target` (the screen when null) over its whole
// area; false when there is nothing to draw into.
bool bindTarget(GraphicsContext& context, const RenderTarget* target) {
  if (target) {
    // Returns before any GL call, so the earlier framebuffer stays bound and a caller must not
    // draw after false.
    if (!target->valid()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebufferHandle());
    // The viewport belongs to the context, not to the framebuffer; without setting it at each
    // bind, drawing would keep the previous target's size.
    glViewport(0, 0, target->width(), target->height());
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, context.screenFramebuffer());
    glViewport(0, 0, context.drawableWidth(), context.drawableHeight());
  }
  return true;
}

// Notes on `target` the pixels a draw of `mesh` through `matrix` can reach:
// the box round its vertices, a pixel more on each side; everywhere when a
// vertex lies behind the eye.
void noteDrawn(RenderTarget& target, const Mesh& mesh, const glm::mat4& matrix) {
  // Starts as an inverted box, so a mesh without vertices fails the order test after the loop and
  // notes nothing.
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec3& v : mesh.vertices()) {
    const glm::vec4 clip = matrix * glm::vec4(v, 1.0f);
    // Written as a negation so that a NaN w also ends here. Dividing by a w of zero or less would
    // give a box that does not enclose what is drawn.
    if (!(clip.w > 0.0f)) {
      target.noteChangeEverywhere();
      return;
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  if (!(lo.x <= hi.x && lo.y <= hi.y)) return;
  const glm::vec2 size(static_cast<float>(target.width()), static_cast<float>(target.height()));
  // Maps -1..1 to pixels: on a target 200 wide, x from -0.5 to 0.5 becomes 50..150, noted as
  // 49..151 with the margin. Clamping comes before the casts because converting a float outside
  // the int range is undefined.
  const glm::vec2 from = glm::clamp((lo * 0.5f + 0.5f) * size, glm::vec2(-1.0f), size + 1.0f);
  const glm::vec2 to = glm::clamp((hi * 0.5f + 0.5f) * size, glm::vec2(-1.0f), size + 1.0f);
  target.noteChange({static_cast<int>(std::floor(from.x)) - 1, static_cast<int>(std::floor(from.y)) - 1,
                     static_cast<int>(std::ceil(to.x)) + 1, static_cast<int>(std::ceil(to.y)) + 1});
}

// Sets state that outlives a list in the context, so a replay does not depend on what ran before.
// The masks and the scissor test matter to clears too, since glClear obeys them.
void resetFixedState() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void applyStencil(StencilUse use) {
  // Worked out on every call, so passing None after a mask draw also turns colour writes back on.
  const GLboolean colour = use == StencilUse::WriteMask ? GL_FALSE : GL_TRUE;
  glColorMask(colour, colour, colour, colour);
  switch (use) {
    case StencilUse::None: glDisable(GL_STENCIL_TEST); return;
    case StencilUse::WriteMask:
      // The test always passes and GL_REPLACE stores the reference value 1; a fragment the shader
      // discards never gets here and leaves the stencil as it was.
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      break;
    case StencilUse::Inside:
      // Keeping the stencil in all three outcomes lets several draws test against the same mask.
      glStencilFunc(GL_EQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
    case StencilUse::Outside:
      glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      break;
  }
  glEnable(GL_STENCIL_TEST);
}
}  // namespace

// Maps 0..1 to -1..1 on x and y, so 0.25 lands at -0.5 and 0.5 in the centre.
glm::mat4 unitSquareProjection() { return glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f); }

void CommandList::setRenderTarget(std::shared_ptr<RenderTarget> target) {
  commands_.emplace_back(SetTarget{std::move(target)});
}

void CommandList::clearColor(const glm::vec4& color) { commands_.emplace_back(Clear{color}); }

void CommandList::clearRect(int x, int y, int width, int height, const glm::vec4& color) {
  commands_.emplace_back(ClearRect{x, y, width, height, color});
}

void CommandList::clearStencil() { commands_.emplace_back(ClearStencil{}); }

void CommandList::setViewProjection(const glm::mat4& view, const glm::mat4& projection) {
  commands_.emplace_back(SetViewProjection{view, projection});
}

void CommandList::drawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& model, std::shared_ptr<Material> material,
                           int pass, std::shared_ptr<Texture> mainTexture, StencilUse stencil) {
  commands_.emplace_back(Draw{std::move(mesh), model, std::move(material), pass, std::move(mainTexture), stencil});
}

void CommandList::copy(std::shared_ptr<Texture> source, std::shared_ptr<RenderTarget> target,
                       std::shared_ptr<Material> material) {
  commands_.emplace_back(Copy{std::move(source), std::move(target), std::move(material)});
}

void CommandList::execute() {
  GraphicsContext* context = GraphicsContext::current();
  if (!context) {
    log::error(render_log::kNoContext, "command list \"" + name_ + "\"");
    return;
  }
  resetFixedState();
  RenderTarget* target = nullptr;
  bool drawable = bindTarget(*context, target);
  glm::mat4 viewProjection = unitSquareProjection();
  for (const Command& command : commands_) {
    if (const auto* c = std::get_if<SetTarget>(&command)) {
      // A raw pointer is enough, since the recorded command owns the target for the whole loop.
      target = c->target.get();
      // An invalid target makes the clears and draws that follow be skipped, not sent to the
      // target bound before it.
      drawable = bindTarget(*context, target);
    } else if (const auto* c = std::get_if<Clear>(&command)) {
      if (!drawable) continue;
      glClearColor(c->color.r, c->color.g, c->color.b, c->color.a);
      glClear(GL_COLOR_BUFFER_BIT);
      if (target) target->noteChangeEverywhere();
    } else if (const auto* c = std::get_if<ClearRect>(&command)) {
      if (!drawable || c->width <= 0 || c->height <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(c->x, c->y, c->width, c->height);
      glClearColor(c->color.r, c->color.g, c->color.b, c->color.a);
      glClear(GL_COLOR_BUFFER_BIT);
      // Left on, the scissor would also cut the draws and full clears that follow.
      glDisable(GL_SCISSOR_TEST);
      // Noted as two corners, not as a size: x 10 with width 20 gives 10 to 30.
      if (target) target->noteChange({c->x, c->y, c->x + c->width, c->y + c->height});
    } else if (std::holds_alternative<ClearStencil>(command)) {
      if (!drawable) continue;
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
    } else if (const auto* c = std::get_if<SetViewProjection>(&command)) {
      viewProjection = c->projection * c->view;
    } else if (const auto* c = std::get_if<Draw>(&command)) {
      if (!drawable || !c->mesh || !c->material) continue;
      if (c->stencil != StencilUse::None) applyStencil(c->stencil);
      detail::drawMesh(*c->mesh, *c->material, viewProjection * c->model, c->pass, c->mainTexture.get());
      // A mask write touches only the stencil, so no colour pixels have changed.
      if (target && c->stencil != StencilUse::WriteMask) noteDrawn(*target, *c->mesh, viewProjection * c->model);
      if (c->stencil != StencilUse::None) applyStencil(StencilUse::None);
    } else if (const auto* c = std::get_if<Copy>(&command)) {
      // The bind is tested last and changes nothing when it fails, so skipping here needs no
      // rebind of the list's own target.
      if (!c->source || !c->target || !bindTarget(*context, c->target.get())) continue;
      const std::shared_ptr<Material> material = c->material ? c->material : detail::copyMaterial();
      // The unit quad under the unit-square projection covers the whole target whatever view was
      // recorded; -1 asks for every pass.
      detail::drawMesh(*unitQuad(), *material, unitSquareProjection(), -1, c->source.get());
      c->target->noteChangeEverywhere();
      // Goes back to the list's own target, so later commands are not drawn into the copy's
      // destination.
      drawable = bindTarget(*context, target);
    }
  }
}

void copyToTarget(std::shared_ptr<Texture> source, std::shared_ptr<RenderTarget> target,
                  std::shared_ptr<Material> material) {
  CommandList list("copy");
  list.copy(std::move(source), std::move(target), std::move(material));
  list.execute();
}

}  // namespace pel
