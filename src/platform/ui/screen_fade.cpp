/*
 * Runs a small state machine from a render pass: takeShot copies the screen and moves Idle to
 * WaitingForScreen, a rise in the engine's scenesOpened count moves that to Fading, and stop
 * returns to Idle and drops the copy. The pass's callback captures this, so the destructor has to
 * remove it. The copy, its context serial and the elapsed time are shared by these steps.
 */
#include "platform/ui/screen_fade.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/graphics_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/screen_capture.h"
#include "platform/render/shader.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/resources.h"
#include "platform/ui/ui_log.h"
#include "platform/ui/ui_mesh.h"

namespace pel {

ScreenFade::ScreenFade(Engine& engine) : engine_(engine) {
  passId_ = engine_.addRenderPass(render_pass::kScreenFade, [this] { pass(); });
}

ScreenFade::~ScreenFade() { engine_.removeRenderPass(passId_); }

void ScreenFade::pass() {
  GraphicsContext* context = GraphicsContext::current();
  if (!context) {
    stop();
    return;
  }
  // The copy is drawn only in the context and at the drawable size it was taken with; after a
  // change of either it is dropped here, before use.
  if (shot_ && (contextSerial_ != context->serial() || !shot_->valid() ||
                shot_->width() != context->drawableWidth() || shot_->height() != context->drawableHeight()))
    stop();
  opacity_ = 0.0f;

  if (phase_ == Phase::WaitingForScreen) {
    // The load ran between the pass that took the copy and this one, so an unchanged count means
    // that no new screen opened.
    if (engine_.scenesOpened() == screensBefore_) {
      stop();  // the load failed and the old screen stays
    } else {
      phase_ = Phase::Fading;
      framesOfNewScreen_ = 0;
    }
  }
  if (phase_ == Phase::Fading) {
    const double step = engine_.deltaTime();
    // Only the second frame's step is capped. With steps of 1/60 s and then 0.5 s, elapsed goes
    // from 0.017 to 0.05 and opacity from 0.86 to 0.58; uncapped, the fade would end there.
    elapsed_ += ++framesOfNewScreen_ == 2 ? std::min(step, kLongestStep) : step;
    if (Engine::clockReached(elapsed_, kSeconds)) {
      stop();
    } else {
      opacity_ = static_cast<float>(1.0 - elapsed_ / kSeconds);
      drawShot();
      engine_.requestFrame();
    }
  }
  // Comes last so that the copy includes a fade drawn just above, and so that the waiting phase is
  // first examined in the next pass.
  if (engine_.sceneLoadPending()) takeShot();
}

void ScreenFade::takeShot() {
  GraphicsContext* context = GraphicsContext::current();
  const int w = context->drawableWidth(), h = context->drawableHeight();
  if (!shot_ || shot_->width() != w || shot_->height() != h) shot_ = RenderTarget::create(w, h);
  if (!copyScreenInto(*shot_)) {
    stop();
    return;
  }
  contextSerial_ = context->serial();
  screensBefore_ = engine_.scenesOpened();
  elapsed_ = 0.0;
  phase_ = Phase::WaitingForScreen;
}

void ScreenFade::drawShot() {
  if (!prepareGpu()) return;
  material_->setFloat("_Opacity", opacity_);
  list_.clear();
  list_.setRenderTarget(nullptr);
  list_.drawMesh(quad_, glm::mat4(1.0f), material_, -1, shot_);
  list_.execute();
  list_.clear();
}

void ScreenFade::stop() {
  phase_ = Phase::Idle;
  shot_.reset();
  elapsed_ = 0.0;
}

bool ScreenFade::prepareGpu() {
  const std::uint64_t serial = GraphicsContext::current()->serial();
  // An invalid shader is not loaded again in the same context, so a missing file is logged once
  // per context and not once per frame.
  if (material_ && quad_ && materialContext_ == serial) return material_->shader()->valid();
  materialContext_ = serial;
  const std::string file = Resources::find("shaders/screen_fade", {".glsl"});
  if (file.empty()) log::error(ui_log::kShaderMissing, "shaders/screen_fade.glsl");
  material_ = Material::create(Shader::fromFile(file));
  // The whole target: command lists map the unit square onto it.
  std::vector<UiVertex> corners;
  addQuad(corners, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f));
  quad_ = Mesh::create();
  fillUiMesh(*quad_, corners);
  return material_->shader()->valid();
}

}  // namespace pel
