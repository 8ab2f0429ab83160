/*
 * Turns the argument list into an Options value or a single problem line, and builds the help
 * text. parseOptions walks the arguments once, splits each into a name and a value, and hands
 * numbers, sizes and frame lists to the small parsers. The first fault ends the walk. Rules that
 * involve several options are checked after the loop, so the order in which they are given does
 * not matter. The program's own name must not be in the list, since the first element is already
 * read as an option.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>

namespace pel::app {
namespace {
// The whole text must be a number: "12x", " 12" and "+12" fail, as does a value too large for 64
// bits. A minus sign is accepted, so callers check the lower bound themselves. `out` may be
// changed even on failure, as "12x" leaves 12 in it.
bool parseInteger(const std::string& text, std::int64_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x, so "540x960x2" leaves "960x2" as the height and is refused. The outputs
// are written only when both numbers are good.
bool parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  std::int64_t w = 0, h = 0;
  if (x == std::string::npos || !parseInteger(text.substr(0, x), w) || !parseInteger(text.substr(x + 1), h))
    return false;
  // Compared as 64-bit values, before the casts to int could cut a huge number down to one that
  // looks valid.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Adds to `out`, and on failure leaves the numbers read so far in it, so the caller clears it
// first and drops it after a failure.
bool parseFrameList(const std::string& text, std::vector<std::int64_t>& out) {
  std::size_t start = 0;
  // The <= makes an empty last piece count: for "1,5," the start reaches 4, the length of the
  // text, and the empty piece there is refused. After a proper last number the start is one past
  // the length and the loop ends.
  while (start <= text.size()) {
    const auto comma = std::min(text.find(',', start), text.size());
    std::int64_t n = 0;
    if (!parseInteger(text.substr(start, comma - start), n) || n < 0) return false;
    out.push_back(n);
    start = comma + 1;
  }
  // parseOptions relies on this order to find the highest frame with back(). "5,1,5" becomes 1, 5.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return !out.empty();
}

ParsedOptions fail(std::string problem) { return {std::nullopt, std::move(problem)}; }
}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  Options o;
  // An option that reads `value` below must be listed here; otherwise its value would be refused
  // or taken for the next option.
  const std::vector<std::string> takesValue = {"--size",          "--frames",        "--replay",
                                               "--record",        "--screenshot-dir", "--screenshot-at",
                                               "--data-dir",      "--app-data-dir",  "--scene",
                                               "--seed",          "--import"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only the first = splits, so a value may contain others: "--data-dir=/a=b" gives "/a=b".
    if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    const bool needsValue = std::find(takesValue.begin(), takesValue.end(), name) != takesValue.end();
    if (needsValue && !hasValue) {
      if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
      // The next argument is taken as it stands, even with a leading dash. "--seed -1" therefore
      // reaches the seed's range check, and the loop does not see "-1" as an option.
      value = args[++i];
    } else if (!needsValue && hasValue) {
      return fail("option " + name + " takes no value");
    }

    if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--size") {
      if (!parseSize(value, o.width, o.height))
        return fail("--size wants WIDTHxHEIGHT in pixels (1 to 16384 each), not \"" + value + "\"");
    } else if (name == "--frames") {
      std::int64_t n = 0;
      if (!parseInteger(value, n) || n < 1) return fail("--frames wants a whole number above 0, not \"" + value + "\"");
      o.frames = n;
    } else if (name == "--replay") {
      o.replayFile = value;
    } else if (name == "--record") {
      o.recordFile = value;
    } else if (name == "--screenshot-dir") {
      o.screenshotDir = value;
    } else if (name == "--screenshot-at") {
      // parseFrameList appends, so clearing lets a repeated option replace the earlier one, as it
      // does for the other options.
      o.screenshotAt.clear();
      if (!parseFrameList(value, o.screenshotAt))
        return fail("--screenshot-at wants frame numbers like 1,5,30, not \"" + value + "\"");
    } else if (name == "--data-dir") {
      o.dataDir = value;
    } else if (name == "--app-data-dir") {
      o.appDataDir = value;
    } else if (name == "--scene") {
      o.scene = value;
    } else if (name == "--import") {
      o.importFile = value;
    } else if (name == "--seed") {
      std::int64_t n = 0;
      // The range is checked before narrowing, since 4294967296 would otherwise turn into seed 0.
      if (!parseInteger(value, n) || n < 0 || n > UINT32_MAX)
        return fail("--seed wants a whole number from 0 to 4294967295, not \"" + value + "\"");
      o.seed = static_cast<std::uint32_t>(n);
    } else {
      return fail("unknown option \"" + args[i] + "\" (pelloria --help lists the options)");
    }
    // Catches "--record=" and an empty next argument. Options with a number, size or list have
    // already refused the empty text with their own message.
    if (needsValue && value.empty()) return fail("option " + name + " needs a value");
  }

  // Help skips the combination checks below, so "--headless --help" works. A malformed option
  // still fails, because the loop has read all arguments by now.
  if (o.help) return {o, {}};
  if (o.headless && !o.frames && o.replayFile.empty())
    return fail("--headless needs --frames N or --replay FILE to know when to stop");
  if (!o.screenshotAt.empty() && o.screenshotDir.empty()) return fail("--screenshot-at needs --screenshot-dir DIR");
  if (o.screenshotAt.empty() && !o.screenshotDir.empty()) return fail("--screenshot-dir needs --screenshot-at N,N,...");
  // With --frames 30 the last frame is 29, so a screenshot at 30 is refused. Without --frames this
  // check is skipped, as the options alone do not tell where the run ends.
  if (o.frames && !o.screenshotAt.empty() && o.screenshotAt.back() >= *o.frames)
    return fail("--screenshot-at " + std::to_string(o.screenshotAt.back()) + " is past the last frame (--frames " +
                std::to_string(*o.frames) + " runs frames 0 to " + std::to_string(*o.frames - 1) + ")");
  return {o, {}};
}

// The separator goes in front of each name but the first, so no comma trails. An empty list gives
// a visible placeholder instead of a blank.
std::string screenList(const std::vector<std::string>& screens) {
  std::string list;
  for (const std::string& name : screens) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "(none found)" : list;
}

// The defaults and exit codes are written out by hand here, so a change to Options or to ExitCode
// in app/app.h has to be made in this text too.
std::string usageText(const std::vector<std::string>& screens) {
  return "Usage: pelloria [options]\n"
         "Opens the app in a window (SDL2, OpenGL ES 3), or runs it without a display.\n"
         "\n"
         "  --headless             run without a window on an offscreen EGL context\n"
         "  --size WxH             window size (default 540x960); in a headless run the\n"
         "                         screen size in pixels\n"
         "  --frames N             stop after N frames (a headless run needs this or --replay)\n"
         "  --replay FILE          feed the input of a recorded session; a headless run\n"
         "                         stops after its last frame unless --frames says otherwise\n"
         "  --record FILE          write the session's input to FILE when the app quits\n"
         "  --screenshot-dir DIR   folder for screenshots, frame-N.png\n"
         "  --screenshot-at N,...  frames to capture (the first frame is 0)\n"
         "  --data-dir DIR         persistent data folder (default $XDG_DATA_HOME/pelloria\n"
         "                         or ~/.local/share/pelloria)\n"
         "  --app-data-dir DIR     application data folder, the install's own data (default\n"
         "                         the build's appdata folder; the earlier mask painter saves\n"
         "                         into its \"finger scratch/images/mask\" folder when it exists)\n"
         "  --scene NAME           open the screen NAME first instead of the configured one:\n"
         "                         " + screenList(screens) + "\n"
         "  --seed N               seed the shared random generator (headless runs use 1)\n"
         "  --import FILE          make a card of the picture FILE (PNG or JPEG): the gallery opens\n"
         "                         the card maker for it\n"
         "  --help                 print this text\n"
         "\n"
         "Exit codes: 0 done, 1 run failed, 2 bad command line, 3 configuration file\n"
         "problems (the run used defaults), 4 no display, 5 no OpenGL ES 3 context.\n";
}

}  // namespace pel::app
