// Command line of the pelloria program.
//
//   pelloria [--headless] [--size WxH] [--frames N] [--replay FILE]
//            [--record FILE] [--screenshot-dir DIR --screenshot-at N,N,...]
//            [--data-dir DIR] [--app-data-dir DIR] [--scene NAME] [--seed N]
//            [--import FILE] [--help]
//
// parseOptions checks everything it can without touching the system: an
// unknown option, a missing or malformed value, or a combination that cannot
// work (a headless run with no end, screenshots without a folder, a
// screenshot after the last frame) is one problem line and no options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pel::app {

struct Options {
  bool help = false;
  bool headless = false;
  int width = 540;   // window size (points) or headless drawable size (pixels)
  int height = 960;
  std::optional<std::int64_t> frames;   // stop after this many frames
  std::string replayFile;               // session to feed as input
  std::string recordFile;               // session to write
  std::string screenshotDir;
  std::vector<std::int64_t> screenshotAt;  // frame numbers (the first frame is 0), ascending
  std::string dataDir;                  // empty: the default data folder
  std::string appDataDir;               // empty: the default application data folder
  std::string scene;                    // empty: the configured first screen
  std::optional<std::uint32_t> seed;    // seed of the shared random generator
  std::string importFile;               // a picture to make a card of (the gallery opens the card maker)
};

struct ParsedOptions {
  std::optional<Options> options;  // empty when the command line is wrong
  std::string problem;             // one line saying what is wrong
};

ParsedOptions parseOptions(const std::vector<std::string>& args);

// The text --help prints, listing `screens` as the names --scene accepts.
std::string usageText(const std::vector<std::string>& screens);
// "a, b, c": the screen names as --help and a wrong --scene list them.
std::string screenList(const std::vector<std::string>& screens);

}  // namespace pel::app
