// TestAdPainter: draws what the test-ad stage shows, in screen pixels, over
// everything drawn before it in the frame.
//
//   - a banner: a teal strip at its rect saying "Test ad" and its ad unit id;
//   - a full-screen ad: the whole screen dark blue, "Test ad" large in the
//     middle, the kind ("Interstitial" or "Rewarded") and unit id under it, a
//     rewarded ad's countdown ("Reward in 3 s", then "Reward earned"), and
//     the close button: a light square in the top-right corner labelled
//     "Close" (or "Skip" while a rewarded ad counts down).
// Quads are tinted vertex colours over a white texture and texts the UI
// toolkit's default font, drawn with content/shaders/ui_default.glsl. Without
// a current graphics context it draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/command_list.h"

namespace pel {
class Material;
class Mesh;
class ReadableTexture;
}  // namespace pel

namespace pel::ads {

class AdStage;

class TestAdPainter {
 public:
  // Colours of the drawing (tests look for them).
  static constexpr glm::vec4 kBannerColor{0.10f, 0.55f, 0.60f, 1.0f};
  static constexpr glm::vec4 kBackdropColor{0.08f, 0.10f, 0.22f, 1.0f};
  static constexpr glm::vec4 kButtonColor{0.92f, 0.92f, 0.92f, 1.0f};

  void draw(const AdStage& stage, double now, int screenWidth, int screenHeight);

 private:
  bool prepare();

  std::uint64_t contextSerial_ = 0;
  std::shared_ptr<Material> material_;
  std::shared_ptr<ReadableTexture> white_;
  std::vector<std::shared_ptr<Mesh>> meshes_;
  CommandList list_{"test ads"};
};

}  // namespace pel::ads
