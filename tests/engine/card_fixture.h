// A scratch screen on the headless GL context for the engine's tests.
//
// The screen holds a main camera, the card object (ScratchCard, EraseProgress,
// ScratchCardManager with the four scratch shaders) and the three surface
// objects. By default the camera is orthographic and shows exactly the
// 128 x 128 screen-filling sprite surface, so a screen pixel is a surface
// pixel; the brush is an opaque white 8 x 8 picture. Input reaches the card
// through the input facade, one queued frame per engine frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/erase_progress.h"
#include "engine/scratch_card.h"
#include "engine/scratch_card_manager.h"
#include "platform/input/input.h"
#include "platform/render/readable_texture.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "support/gl_fixture.h"

namespace engine_test {

// A readable texture of one colour (8-bit values), uploaded.
std::shared_ptr<pel::ReadableTexture> solidTexture(int width, int height, glm::u8vec4 color);
// A readable texture whose pixels come from `pixel(x, y)`, uploaded.
std::shared_ptr<pel::ReadableTexture> paintedTexture(int width, int height,
                                                     const std::function<glm::u8vec4(int, int)>& pixel);

class CardTest : public pel::test::GlTest {
 protected:
  struct Screen {
    ScratchCardRenderType renderType = ScratchCardRenderType::SpriteSurface;
    std::shared_ptr<pel::Sprite> cover;   // default: opaque 128 x 128 at 100 pixels per unit
    std::shared_ptr<pel::Texture> brush;  // default: opaque white 8 x 8
    nlohmann::json camera = {{"orthographic", true}, {"orthographicSize", 0.64}};
    glm::vec3 cameraPosition{0.0f, 0.0f, -10.0f};
    nlohmann::json card = nlohmann::json::object();     // extra ScratchCard fields
    nlohmann::json manager = nlohmann::json::object();  // extra ScratchCardManager fields
    std::vector<nlohmann::json> extraObjects;
    // Runs after the screen is built, before any of its hooks.
    std::function<void(pel::Scene&)> beforeOpen;
  };

  void SetUp() override;
  void TearDown() override;

  // Builds and opens the screen, then (unless told not to) runs frames 0 and
  // 1: the card skips frame 0 and clears its new mask in frame 1.
  void open(Screen screen, bool settle = true);
  void open() { open(Screen{}); }
  // Runs one frame with this input.
  void frame(const pel::InputFrame& input = {});
  static pel::InputFrame mouse(glm::vec2 position, bool held);
  static pel::InputFrame touches(std::vector<pel::Touch> touches);

  // The red channel of every mask pixel, bottom row first.
  std::vector<int> maskValues();
  int maskAt(int x, int y);

  pel::Engine engine_;
  ScratchCard* card_ = nullptr;
  EraseProgress* progress_ = nullptr;
  ScratchCardManager* manager_ = nullptr;
};

}  // namespace engine_test
