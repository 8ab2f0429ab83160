/*
 * Turns the stage's banners and full-screen ad into coloured quads and text, then draws them
 * through one command list. draw() first has prepare() make the graphics objects for the current
 * context. Sketch then collects vertices in runs that alternate between plain quads and text, and
 * each run becomes one mesh drawn with the white texture or the font atlas. Run order is paint
 * order, so a full-screen ad covers the banners.
 */
#include "platform/ads/local/test_ad_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ads/ads_log.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/ads/local/ad_stage.h"
#include "platform/render/graphics_context.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/readable_texture.h"
#include "platform/render/shader.h"
#include "platform/runtime/resources.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_vertex.h"

namespace pel::ads {
namespace {

constexpr glm::vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDim{0.75f, 0.78f, 0.88f, 1.0f};
constexpr glm::vec4 kDark{0.10f, 0.10f, 0.12f, 1.0f};

// Quads of one texture, in drawing order.
struct Run {
  bool text = false;
  std::vector<UiVertex> vertices;
};

class Sketch {
 public:
  explicit Sketch(Font* font) : font_(font) {}

  void rect(const PixelRect& r, const glm::vec4& color) {
    addQuad(open(false), {r.x, r.y}, {r.x + r.width, r.y + r.height}, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
  }
  void text(const std::string& line, const PixelRect& r, float size, const glm::vec4& color) {
    if (!font_ || line.empty()) return;
    TextStyle style;
    // Sizes are fractions of the screen or of a rect and can round to 0 on a tiny screen, so 1 is
    // the least used.
    style.fontSize = std::max(1, static_cast<int>(std::lround(size)));
    style.alignment = TextAnchor::MiddleCenter;
    style.wrap = false;
    layoutText(*font_, line, style, Rect{r.x, r.y, r.width, r.height}, color, open(true));
  }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  std::vector<UiVertex>& open(bool text) {
    // A new run starts only when the kind changes. Two banners give four runs: strip, text, strip,
    // text. Merging the like ones would change what covers what.
    if (runs_.empty() || runs_.back().text != text) runs_.push_back({text, {}});
    return runs_.back().vertices;
  }
  Font* font_;
  std::vector<Run> runs_;
};

// The band of a full-screen ad at height fraction `centre` of the screen.
PixelRect band(const PixelRect& screen, float centre, float height) {
  // The fraction counts from the bottom, as the projection in draw() has y growing upwards. On a
  // screen at y 0 and 1920 high, 0.60 with a height of 162 gives a band from 1071 to 1233.
  return {screen.x, screen.y + screen.height * centre - height / 2.0f, screen.width, height};
}

void sketchFullScreen(Sketch& s, const AdStage& stage, double now, int width, int height) {
  const FullScreenAd& ad = *stage.shown();
  const PixelRect screen = screenRect(width, height);
  // A twentieth of the shorter side scales the lettering in both orientations: 1080 by 1920 gives
  // 54, so the title is 129.6, rounded to 130.
  const float unit = static_cast<float>(std::min(width, height)) / 20.0f;
  s.rect(screen, TestAdPainter::kBackdropColor);
  s.text("Test ad", band(screen, 0.60f, unit * 3.0f), unit * 2.4f, kLight);
  const bool rewarded = ad.kind == FullScreenAd::Kind::Rewarded;
  s.text(rewarded ? "Rewarded" : "Interstitial", band(screen, 0.50f, unit * 1.5f), unit, kDim);
  s.text(ad.unitId, band(screen, 0.45f, unit * 1.5f), unit * 0.8f, kDim);
  if (rewarded) {
    // Rounded up for display, so 2.1 seconds left reads 3 s and the count never shows 0 before
    // "Reward earned" replaces it.
    const float left = stage.remaining(now);
    const std::string line =
        left > 0.0f ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s" : "Reward earned";
    s.text(line, band(screen, 0.35f, unit * 1.5f), unit, kLight);
  }
  const PixelRect button = closeButtonRect(width, height);
  s.rect(button, TestAdPainter::kButtonColor);
  s.text(stage.buttonLabel(now), button, button.height * 0.28f, kDark);
}

}  // namespace

bool TestAdPainter::prepare() {
  GraphicsContext* context = GraphicsContext::current();
  if (!context) return false;
  // With an unchanged context the objects are reused. An invalid shader is remembered too: draw()
  // then stays idle until the serial changes instead of loading the file each frame.
  if (material_ && contextSerial_ == context->serial()) return material_->shader()->valid();
  contextSerial_ = context->serial();
  meshes_.clear();
  list_.clear();
  const std::string file = Resources::find("shaders/ui_default", {".glsl"});
  if (file.empty()) log::error(ads_log::kTestShaderMissing, "shaders/ui_default.glsl");
  material_ = Material::create(Shader::fromFile(file));
  white_ = ReadableTexture::create(1, 1);
  white_->setPixel(0, 0, glm::vec4(1.0f));
  white_->apply();
  return material_->shader()->valid();
}

void TestAdPainter::draw(const AdStage& stage, double now, int screenWidth, int screenHeight) {
  if (stage.banners().empty() && !stage.shown()) return;
  if (screenWidth <= 0 || screenHeight <= 0 || !prepare()) return;

  std::shared_ptr<Font> font = Font::defaultFont();
  Sketch sketch(font.get());
  for (const ShownBanner& banner : stage.banners()) {
    const PixelRect r = bannerRect(banner.size, banner.position, screenWidth, screenHeight);
    sketch.rect(r, kBannerColor);
    sketch.text("Test ad  " + banner.adUnitId, r, r.height * 0.36f, kLight);
  }
  if (stage.shown()) sketchFullScreen(sketch, stage, now, screenWidth, screenHeight);

  // Glyphs are rasterised while sketching; the atlas is uploaded after.
  std::shared_ptr<Texture> atlas = font ? font->atlasTexture() : nullptr;
  list_.clear();
  list_.setRenderTarget(nullptr);
  list_.setViewProjection(glm::mat4(1.0f), glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f,
                                                       static_cast<float>(screenHeight), -1.0f, 1.0f));
  size_t meshIndex = 0;
  for (const Run& run : sketch.runs()) {
    std::shared_ptr<Texture> texture = run.text ? atlas : white_;
    // Text runs have no texture without a font, and a run opened for text stays empty when layout
    // adds no quads.
    if (!texture || run.vertices.empty()) continue;
    if (meshIndex == meshes_.size()) meshes_.push_back(Mesh::create());
    // Meshes are kept between frames and taken in order. Each run needs its own, because the list
    // draws only at execute(), after every mesh has been filled.
    const std::shared_ptr<Mesh>& mesh = meshes_[meshIndex++];
    fillUiMesh(*mesh, run.vertices);
    list_.drawMesh(mesh, glm::mat4(1.0f), material_, -1, texture);
  }
  list_.execute();
  list_.clear();
}

}  // namespace pel::ads
