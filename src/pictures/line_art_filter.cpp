/*
 * Runs a picture through a chain of shader passes that ends in a drawn cover. The constructor
 * builds the material and the targets once, and render() reuses them for each detail and frame.
 * The luminance target is kept between calls, while the two work targets take turns as source and
 * destination. What the last render() leaves in work_[1] is also the input of lineWeights(), so
 * that call has to come after a render().
 */
#include "pictures/line_art_filter.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "pictures/pictures_log.h"
#include "platform/render/command_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/runtime/resources.h"

namespace pel {

namespace {

// Used as the pass index in drawMesh, so the order has to match the passes of the shader.
enum Pass { kLuminance, kBlur, kEdges, kHysteresis, kCompose, kLineWeights };

}  // namespace

// Detail 0.5 gives sigma 1.1, high 0.1025, low about 0.046 and radius 2.05; low follows high, so
// it stays below it.
LineArtFilter::Settings LineArtFilter::settingsFor(float detail) {
  const float d = std::clamp(detail, 0.0f, 1.0f);
  const float high = glm::mix(0.18f, 0.025f, d);
  return {glm::mix(1.6f, 0.6f, d), high, high * 0.45f, glm::mix(2.6f, 1.5f, d)};
}

LineArtFilter::LineArtFilter(std::shared_ptr<Texture> picture) : picture_(std::move(picture)) {
  if (!picture_ || !picture_->valid()) {
    log::error(pictures_log::kFilterWithoutPicture);
    return;
  }
  const std::string file = Resources::find("shaders/line_art", {".glsl"});
  if (file.empty()) {
    log::error(pictures_log::kShaderMissing, "shaders/line_art.glsl");
    return;
  }
  std::shared_ptr<Shader> shader = Shader::fromFile(file);
  if (!shader->valid()) return;
  material_ = Material::create(std::move(shader));
  luminance_ = RenderTarget::create(kWorkWidth, kWorkHeight);
  work_[0] = RenderTarget::create(kWorkWidth, kWorkHeight);
  work_[1] = RenderTarget::create(kWorkWidth, kWorkHeight);
  cover_ = RenderTarget::create(kWidth, kHeight);
  // Set last, so a true valid_ means the picture, the material and all four targets are there;
  // render() and lineWeights() rely on that.
  valid_ = luminance_->valid() && work_[0]->valid() && work_[1]->valid() && cover_->valid();
}

bool LineArtFilter::render(float detail, const CoverFrame& frame) {
  if (!valid_) return false;
  const Settings s = settingsFor(detail);
  const CoverFrame framed = clamped(frame, picture_->width(), picture_->height());
  Material& m = *material_;
  m.setVector("_CoverSize", glm::vec4(kWidth, kHeight, kWorkWidth, kWorkHeight));
  m.setFloat("_Sigma", s.sigma);
  m.setFloat("_High", s.high);
  m.setFloat("_Low", s.low);
  m.setFloat("_Radius", s.radius);

  // Each pass reads the one before; properties are read as a list executes,
  // so a pass whose inputs differ from the last one's runs in a list of its own.
  auto pass = [&](Pass index, std::shared_ptr<Texture> source, std::shared_ptr<RenderTarget> target) {
    CommandList list("LineArt");
    list.setRenderTarget(std::move(target));
    list.drawMesh(unitQuad(), glm::mat4(1.0f), material_, index, std::move(source));
    list.execute();
  };
  // Compares the clamped frames, so a drag against the picture's edge that leaves the window where
  // it was redraws nothing here.
  const bool sameFrame = luminanceDrawn_ && framed.centre == drawnFrame_.centre && framed.zoom == drawnFrame_.zoom;
  if (!sameFrame) {
    m.setVector("_Crop", window(framed, picture_->width(), picture_->height()));
    pass(kLuminance, picture_, luminance_);
    luminanceDrawn_ = true;
    drawnFrame_ = framed;
  }
  m.setVector("_Direction", glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
  // The blur writes to work_[0] and leaves luminance_ untouched, which is what lets the next
  // render() skip the luminance pass.
  pass(kBlur, luminance_, work_[0]);
  m.setVector("_Direction", glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
  pass(kBlur, work_[0], work_[1]);
  pass(kEdges, work_[1], work_[0]);
  pass(kHysteresis, work_[0], work_[1]);
  // Composing goes to cover_, so the linked edges stay in work_[1] for lineWeights().
  pass(kCompose, work_[1], cover_);
  return true;
}

std::shared_ptr<RenderTarget> LineArtFilter::lineWeights() {
  if (!valid_) return nullptr;
  std::shared_ptr<RenderTarget> weights = RenderTarget::create(kWorkWidth, kWorkHeight);
  CommandList list("LineArtWeights");
  list.setRenderTarget(weights);
  list.drawMesh(unitQuad(), glm::mat4(1.0f), material_, kLineWeights, work_[1]);
  list.execute();
  return weights;
}

}  // namespace pel
