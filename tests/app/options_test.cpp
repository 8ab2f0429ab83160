/*
 * Checks how a list of command-line words becomes either a set of options or a one-line problem.
 * Each case goes through one small helper, and the result holds options on success or leaves them
 * empty, with the refusal text beside them. Good command lines are checked field by field. Bad
 * ones run through a single parameterised test that looks for a telling fragment of the message,
 * so the full wording can change without breaking it.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace pel::app {
namespace {

// The list holds no program name: its first word is already read as an option, so {"extra"} is
// refused.
ParsedOptions parse(std::vector<std::string> args) { return parseOptions(args); }

TEST(Options, DefaultsAreAPortraitWindow) {
  auto p = parse({});
  // Stops the test here on a refusal, since the lines below dereference the optional.
  ASSERT_TRUE(p.options) << p.problem;
  EXPECT_FALSE(p.options->headless);
  EXPECT_EQ(p.options->width, 540);
  EXPECT_EQ(p.options->height, 960);
  EXPECT_FALSE(p.options->frames);
}

TEST(Options, HeadlessRunWithScreenshots) {
  // Values are given both ways, as the next word (--size 320x480) and after an equals sign
  // (--frames=40).
  auto p = parse({"--headless", "--size", "320x480", "--frames=40", "--screenshot-dir", "/tmp/shots",
                  "--screenshot-at", "30,1,5,5", "--data-dir", "/tmp/d", "--replay", "s.txt", "--seed", "7"});
  ASSERT_TRUE(p.options) << p.problem;
  const Options& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 480);
  EXPECT_EQ(o.frames, 40);
  EXPECT_EQ(o.screenshotDir, "/tmp/shots");
  EXPECT_EQ(o.screenshotAt, (std::vector<std::int64_t>{1, 5, 30}));  // sorted, duplicates dropped
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.replayFile, "s.txt");
  EXPECT_EQ(o.seed, 7u);
}

TEST(Options, ImportNamesAPictureFile) {
  auto p = parse({"--import", "/tmp/photo.jpg"});
  ASSERT_TRUE(p.options) << p.problem;
  EXPECT_EQ(p.options->importFile, "/tmp/photo.jpg");
  EXPECT_FALSE(parse({"--import"}).options);
}

// A replay is enough to satisfy the headless rule, and the frame count stays empty rather than
// taking a default.
TEST(Options, HeadlessReplayNeedsNoFrameCount) {
  auto p = parse({"--headless", "--replay", "session.txt"});
  ASSERT_TRUE(p.options) << p.problem;
  EXPECT_FALSE(p.options->frames);
}

TEST(Options, HelpWinsOverEverythingElse) {
  // --headless alone is refused for lack of --frames or --replay, so this passes only if help is
  // exempt from that check.
  auto p = parse({"--headless", "--help"});
  ASSERT_TRUE(p.options);
  EXPECT_TRUE(p.options->help);
  const std::string text = usageText({"S_Main", "S_Start"});
  EXPECT_NE(text.find("--screenshot-at"), std::string::npos);
  EXPECT_NE(text.find("S_Main, S_Start"), std::string::npos) << "the screens --scene takes";
}

struct BadCase {
  std::vector<std::string> args;
  std::string mentions;
};

// GoogleTest finds this by argument-dependent lookup and prints the command line of a failing
// case.
void PrintTo(const BadCase& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

class BadOptions : public testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreOneLineNamingTheProblem) {
  auto p = parse(GetParam().args);
  EXPECT_FALSE(p.options);
  EXPECT_NE(p.problem.find(GetParam().mentions), std::string::npos) << p.problem;
  EXPECT_EQ(p.problem.find('\n'), std::string::npos) << p.problem;
}

// A word with a leading dash after an option is still its value: "-3" is refused as a frame
// number, not as an unknown option. In the last case frame 10 is already too far for a run of 10
// frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    testing::Values(BadCase{{"--bogus"}, "unknown option \"--bogus\""},
                    BadCase{{"extra"}, "unknown option \"extra\""},
                    BadCase{{"--size"}, "--size needs a value"},
                    BadCase{{"--size", "540"}, "WIDTHxHEIGHT"},
                    BadCase{{"--size", "0x960"}, "WIDTHxHEIGHT"},
                    BadCase{{"--size", "540x960px"}, "WIDTHxHEIGHT"},
                    BadCase{{"--size", "99999x10"}, "WIDTHxHEIGHT"},
                    BadCase{{"--frames", "0"}, "--frames"},
                    BadCase{{"--frames", "ten"}, "--frames"},
                    BadCase{{"--headless=yes"}, "takes no value"},
                    BadCase{{"--data-dir="}, "needs a value"},
                    BadCase{{"--seed", "-1"}, "--seed"},
                    BadCase{{"--headless"}, "needs --frames N or --replay FILE"},
                    BadCase{{"--screenshot-at", "1,2"}, "needs --screenshot-dir"},
                    BadCase{{"--screenshot-dir", "d"}, "needs --screenshot-at"},
                    BadCase{{"--screenshot-dir", "d", "--screenshot-at", "1,,2"}, "frame numbers"},
                    BadCase{{"--screenshot-dir", "d", "--screenshot-at", "-3"}, "frame numbers"},
                    BadCase{{"--frames", "10", "--screenshot-dir", "d", "--screenshot-at", "10"},
                            "past the last frame"}));

}  // namespace
}  // namespace pel::app
