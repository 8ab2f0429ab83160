// Screen fade: a short cross-fade from the screen a load leaves to the one it
// opens, drawn over the new screen without holding anything back.
//
// The app shell makes one per engine; it adds a render pass at
// render_pass::kScreenFade (over the UI, under the ad overlays) and removes
// it when it goes. In a frame whose ticks, delayed calls or tasks asked for a
// screen (Engine::loadScene), the pass copies the screen as drawn so far.
// The load itself runs at the start of the next frame as always, and the new
// screen takes input from that frame on: the fade is only a picture, no UI
// element, so it catches no press and the hit test does not see it.
//
// From the new screen's first frame on, the copy is laid over it with an
// opacity of 1 - elapsed / kSeconds, where elapsed is the clock time since
// the frame that asked for the load; the copy is dropped once that reaches 0
// (kSeconds after the press, at most 150 ms). The new screen's second frame
// carries the time the screen took to build and first draw, so its clock
// step counts at most kLongestStep: a slow load shortens the fade rather
// than skipping it. While it fades the pass asks for every next frame
// (Engine::requestFrame), so a window that draws on demand keeps drawing.
//
// A load asked for during a fade copies the screen with the fade on it and
// starts again from there. No fade follows a load that failed (the old
// screen stays), a screen opened at once (Engine::openSceneNow, openScene),
// or a load asked for after the render passes; a change of the screen's size
// or of the graphics context ends a fade at once. Without a current graphics
// context the pass does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/command_list.h"

namespace pel {

class Engine;
class Material;
class Mesh;
class RenderTarget;

class ScreenFade {
 public:
  static constexpr double kSeconds = 0.12;
  static constexpr double kLongestStep = 1.0 / 30.0;

  explicit ScreenFade(Engine& engine);
  ~ScreenFade();
  ScreenFade(const ScreenFade&) = delete;
  ScreenFade& operator=(const ScreenFade&) = delete;

  // Whether a copy of an earlier screen is drawn (or waits for the new one).
  bool active() const { return static_cast<bool>(shot_); }
  // The opacity the copy is drawn with in the latest frame (0 when none).
  float opacity() const { return opacity_; }

 private:
  enum class Phase { Idle, WaitingForScreen, Fading };

  void pass();
  void drawShot();
  void takeShot();
  void stop();
  bool prepareGpu();

  Engine& engine_;
  int passId_ = 0;
  Phase phase_ = Phase::Idle;
  std::shared_ptr<RenderTarget> shot_;
  std::uint64_t screensBefore_ = 0;
  int framesOfNewScreen_ = 0;
  double elapsed_ = 0.0;
  float opacity_ = 0.0f;
  std::uint64_t contextSerial_ = 0;
  std::uint64_t materialContext_ = 0;
  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> quad_;
  CommandList list_{"screen fade"};
};

}  // namespace pel
