// A private X server for one test suite: Xvfb on a display number it picks
// itself (-displayfd), stopped when the object goes. Starting waits at most
// ten seconds for the server to say which display it took. The screen is
// 1024 x 1280 unless the suite needs room for larger windows.
#pragma once

#include <memory>
#include <string>

#include "app/process.h"

namespace pel::test {

class Xvfb {
 public:
  explicit Xvfb(const std::string& outputDir, int screenWidth = 1024, int screenHeight = 1280);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ready() const { return !display_.empty(); }
  // ":N", or empty when the server did not start (see problem()).
  const std::string& display() const { return display_; }
  const std::string& problem() const { return problem_; }

 private:
  std::unique_ptr<Process> server_;
  std::string display_;
  std::string problem_;
};

}  // namespace pel::test
