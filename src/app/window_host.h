// WindowHost: what the window's frame loop needs of the window and the
// system: a monotonic clock, the event queue, showing a drawn frame and the
// window's size.
//
// The app's host is the SDL window (SdlWindowHost): its clock is SDL's
// performance counter and its waits are SDL's event waits. Tests give the
// loop a host of their own with a clock they step, so the loop's decisions
// can be checked without waiting.
#pragma once

#include <SDL.h>

#include "app/frame_demand.h"
#include "app/sdl_input.h"

namespace pel::app {

class SdlWindow;

class WindowHost {
 public:
  static constexpr double kForever = app::kForever;

  virtual ~WindowHost() = default;
  // Monotonic time in seconds.
  virtual double now() = 0;
  // Waits up to `seconds` (kForever: without limit) for an event; false
  // when none arrived in that time.
  virtual bool waitEvent(SDL_Event& event, double seconds) = 0;
  // The next queued event without waiting; false when there is none.
  virtual bool pollEvent(SDL_Event& event) = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;
  virtual const Viewport& viewport() const = 0;
  // Re-reads the window's size after a size-change event.
  virtual void refreshSize() = 0;
  // Whether the device has a touch screen.
  virtual bool hasTouchDevice() const = 0;
};

class SdlWindowHost final : public WindowHost {
 public:
  explicit SdlWindowHost(SdlWindow& window) : window_(window) {}
  double now() override;
  bool waitEvent(SDL_Event& event, double seconds) override;
  bool pollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
  void present() override;
  const Viewport& viewport() const override;
  void refreshSize() override;
  bool hasTouchDevice() const override { return SDL_GetNumTouchDevices() > 0; }

 private:
  SdlWindow& window_;
};

}  // namespace pel::app
