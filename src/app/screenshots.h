// Screenshots of chosen frames, written as "<dir>/frame-<N>.png".
//
// Before each frame the loop calls beforeFrame(); when the frame about to run
// is one of the chosen ones, a capture of the whole screen is queued for the
// end of that frame (after everything is drawn, before the window shows it).
// A capture that cannot be written is an error line and makes failed() true.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pel {
class Engine;
}

namespace pel::app {

class ScreenshotSchedule {
 public:
  ScreenshotSchedule(std::string dir, std::vector<std::int64_t> frames);

  // Creates the folder; false after an error line when it cannot be made.
  bool prepare() const;
  void beforeFrame(Engine& engine);
  bool failed() const { return failed_; }
  // Whether any frame is chosen.
  bool scheduled() const { return !frames_.empty(); }
  // The file a frame's screenshot goes to.
  std::string fileFor(std::int64_t frame) const;

 private:
  void capture(std::int64_t frame);

  std::string dir_;
  std::vector<std::int64_t> frames_;
  bool failed_ = false;
};

}  // namespace pel::app
