/*
 * Builds a small scene in code and brings it to the point where benchmarks can draw on its card.
 * The constructor makes the shared context current, sets up the engine, types and input, builds
 * the scene from a JSON layout, adds the textures and runs two frames. sync() and scribble() then
 * work on the card's mask through pointers into the scene that the engine has taken over.
 */
#include "scratch_screen.h"

#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/register_types.h"
#include "engine/scratch_card_manager.h"
#include "platform/input/input.h"
#include "platform/render/readable_texture.h"
#include "platform/render/register_types.h"
#include "platform/render/sprite.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/scene.h"
#include "platform/ui/register_types.h"

namespace bench {
namespace {
std::shared_ptr<pel::ReadableTexture> texture(int size, bool brush) {
  auto t = pel::ReadableTexture::create(size, size);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size) * size * 4, 255);
  if (brush)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) bytes[(static_cast<size_t>(y) * size + x) * 4 + 3] = brushAlpha(x, y);
  t->setRgba8(bytes);
  t->apply();
  return t;
}
}  // namespace

std::uint8_t brushAlpha(int x, int y) {
  const float r = kBrushSize * 0.5f;
  // Distance from the brush's centre to the pixel's centre, in radii. Alpha is full up to half the
  // radius, then falls linearly to 0 at the rim: (32, 32) gives 255, (55, 31) has d of about 0.73
  // and gives 135, and the corner (0, 0) is clamped to 0.
  const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
  return static_cast<std::uint8_t>(std::lround(255.0f * std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f)));
}

ScratchScreen::ScratchScreen(Quality quality, int pictureSize) {
  // Created by the first screen and kept until the program ends; later screens reuse it. It must
  // be current before the texture below is created.
  static std::unique_ptr<pel::HeadlessContext> context = pel::HeadlessContext::create(kCardSize, kCardSize);
  context->makeCurrent();
  pixel_ = pel::ReadableTexture::create(1, 1);
  engine_ = std::make_unique<pel::Engine>();
  pel::registerRenderTypes();
  pel::registerUiTypes();
  pel::registerEngineTypes();
  pel::input().reset();
  pel::input().setTouchSupported(true);
  pel::attachInput(*engine_);
  using nlohmann::json;
  const json layout = {
      {"objects",
       {{{"name", "Camera"},
         {"mainCamera", true},
         {"position", {0, 0, -10}},
         {"components", {{{"type", "Camera"}, {"fields", {{"orthographic", true}, {"orthographicSize", 5.12}}}}}}},
        {{"name", "Card"},
         {"components",
          {{{"type", "ScratchCard"}, {"fields", {{"RenderTargetQuality", static_cast<int>(quality)}}}},
           {{"type", "EraseProgress"}, {"fields", {{"Card", "."}}}},
           {{"type", "ScratchCardManager"},
            {"fields",
             {{"Card", "."},
              {"Progress", "."},
              {"RenderType", 1},
              {"SpriteCard", "/SpriteCard"},
              {"MaskShader", "shaders/scratch_surface"},
              {"BrushShader", "shaders/scratch_brush"},
              {"MaskProgressShader", "shaders/scratch_progress"},
              {"MaskProgressCutOffShader", "shaders/scratch_progress_cutoff"}}}}}}},
        {{"name", "SpriteCard"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}};
  auto scene = pel::buildSceneFrom("scratch_bench", layout);
  auto* manager = scene->findFirst<ScratchCardManager>(true);
  manager->ScratchSurfaceSprite = pel::Sprite::create(texture(pictureSize, false));
  manager->EraseTexture = texture(kBrushSize, true);
  // Plain pointers into the scene, looked up before the move below gives the scene to the engine.
  card_ = scene->findFirst<ScratchCard>(true);
  progress_ = scene->findFirst<EraseProgress>(true);
  engine_->openScene(std::move(scene));
  engine_->runFrame(1.0 / 60.0);  // frame 0: skipped by the card
  engine_->runFrame(1.0 / 60.0);  // frame 1: the mask is cleared
}

ScratchScreen::~ScratchScreen() {
  // The engine goes first, while the input it was attached to is still in place; the reset then
  // keeps touches from reaching the next screen.
  engine_.reset();
  pel::input().reset();
}

void ScratchScreen::sync() {
  const auto previous = pel::RenderTarget::active();
  // The read takes its pixels from the active target, so the mask is made active for it and the
  // earlier target is put back.
  pel::RenderTarget::setActive(card_->RenderTarget);
  pixel_->readPixels(0, 0, 1, 1, 0, 0);
  pel::RenderTarget::setActive(previous);
}

void ScratchScreen::scribble() {
  // The fixed seed repeats the same 40 lines on each run of a build. The closing sync keeps their
  // drawing out of the caller's timed loop.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(0.0f, static_cast<float>(kCardSize));
  for (int stroke = 0; stroke < 40; ++stroke) card_->ScratchLine({at(rng), at(rng)}, {at(rng), at(rng)});
  sync();
}

}  // namespace bench
