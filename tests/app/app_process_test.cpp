// The real pelloria binary, started as a user would: command-line and set-up
// failures, configuration problems, and headless replays.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/picture.h"
#include "app/process.h"
#include "platform/storage/files.h"
#include "support/temp_folder.h"

namespace pel::test {
namespace {

// Every error line the program wrote.
std::vector<std::string> errorLines(const Finished& f) {
  // Only a line that begins with the exact "[error]" prefix is kept, so log lines of other levels
  // may appear beside it without upsetting a test. The lines stay in the order they were written,
  // which lets a caller take back() as the last error.
  std::vector<std::string> out;
  for (const auto& line : f.errLines())
    if (line.starts_with("[error]")) out.push_back(line);
  return out;
}

// Joins the lines into one text, each ended by a newline, so that a test can look for a message
// without knowing which error line carries it. With no lines the text is empty and the search
// fails as it should.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Each test has a temporary folder of its own, and what it makes goes in there. data() is only a
// path: a test that needs a file in it before the run creates the folder first.
class AppProcess : public testing::Test {
 protected:
  // The arguments are taken by value because the binary's path is inserted in front of them;
  // callers list the options alone.
  Finished app(std::vector<std::string> args, const EnvChanges& env = {}) {
    args.insert(args.begin(), PELLORIA_BINARY);
    return runProgram(args, env, dir.path());
  }
  std::string data() const { return dir.file("data"); }
  TempFolder dir;
};

// One faulty command line and a fragment of the message it must give. The fragment is searched for
// in the error output, so it need not be the whole line.
struct BadCommandLine {
  std::vector<std::string> args;
  std::string mentions;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCommandLine. Without it a failed case would be shown as the raw bytes of the struct.
void PrintTo(const BadCommandLine& c, std::ostream* os) {
  for (const auto& a : c.args) *os << a << ' ';
}

// AppProcess is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AppBadCommandLine : public AppProcess, public testing::WithParamInterface<BadCommandLine> {};

TEST_P(AppBadCommandLine, IsOneLineAndExitCodeTwo) {
  const Finished f = app(GetParam().args);
  ASSERT_FALSE(f.timedOut);
  EXPECT_EQ(f.exitCode, 2);
  // Exactly one line on the error output: no usage text and no further log. This has to be an
  // ASSERT, because the next check reads element 0.
  ASSERT_EQ(f.errLines().size(), 1u) << f.err;
  EXPECT_TRUE(f.errLines()[0].starts_with("[error] pelloria: ")) << f.err;
  EXPECT_NE(f.err.find(GetParam().mentions), std::string::npos) << f.err;
  EXPECT_FALSE(files::folderExists(data()));  // nothing was touched
}

// The cases are an unknown option, an option that lacks its companion, a malformed value, and a
// well-formed value that names no screen. The last one spells out the full list of screens, as the
// help test does, so a new or renamed screen has to be entered in both.
INSTANTIATE_TEST_SUITE_P(Cases, AppBadCommandLine,
                         testing::Values(BadCommandLine{{"--bogus"}, "unknown option \"--bogus\""},
                                         BadCommandLine{{"--headless", "--data-dir", "x"}, "--frames N or --replay"},
                                         BadCommandLine{{"--size", "big"}, "WIDTHxHEIGHT"},
                                         BadCommandLine{{"--scene", "no_such_screen", "--data-dir", "x"},
                                                        "no screen \"no_such_screen\"; --scene takes one of "
                                                        "S_Main, S_Start, S_fingerEdit, S_ownPicture, S_paint, S_paintOld, app_test"}));

// Asking for help is a successful run: exit code 0 and the text on standard output, where a bad
// option writes to the error output.
TEST_F(AppProcess, HelpPrintsTheOptions) {
  const Finished f = app({"--help"});
  EXPECT_EQ(f.exitCode, 0);
  EXPECT_NE(f.out.find("--screenshot-at"), std::string::npos);
  EXPECT_NE(f.out.find("S_Main, S_Start, S_fingerEdit, S_ownPicture, S_paint, S_paintOld, app_test"), std::string::npos) << "the screens --scene takes";
}

// A display or an SDL driver choice inherited from the machine running the tests could let a
// window open after all, so all three variables are overridden.
TEST_F(AppProcess, MissingDisplaySaysHowToRunHeadless) {
  const Finished f = app({"--data-dir", data()},
                         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
  ASSERT_FALSE(f.timedOut);
  EXPECT_EQ(f.exitCode, 4);
  const auto errors = errorLines(f);
  ASSERT_EQ(errors.size(), 1u) << f.err;
  EXPECT_NE(errors[0].find("no display"), std::string::npos) << f.err;
  EXPECT_NE(errors[0].find("pelloria --headless"), std::string::npos) << f.err;
}

// Mesa looks for its drivers in LIBGL_DRIVERS_PATH, and an empty folder there leaves it none to
// load. EGL_LOG_LEVEL keeps Mesa's own messages down.
TEST_F(AppProcess, HeadlessRunWithoutAGlDriverSaysSo) {
  ASSERT_TRUE(files::createFolder(dir.file("no-drivers")));
  const Finished f = app({"--headless", "--frames", "1", "--data-dir", data()},
                         {{"LIBGL_DRIVERS_PATH", dir.file("no-drivers")}, {"EGL_LOG_LEVEL", "fatal"}});
  ASSERT_FALSE(f.timedOut);
  EXPECT_EQ(f.exitCode, 5);
  const auto errors = errorLines(f);
  ASSERT_FALSE(errors.empty()) << f.err;
  // Other errors may come first; the last one has to be the plain statement of what is missing.
  EXPECT_NE(errors.back().find("no OpenGL ES 3 context"), std::string::npos) << f.err;
}

// A write past the file-size limit (the first save at start-up, over 1 KiB)
// fails and is reported like a full disk; it does not kill the app.
TEST_F(AppProcess, AWritePastTheFileSizeLimitIsAReportedFailureNotADeath) {
  // The limit is set in the shell and kept across exec, which puts the program in the shell's
  // place, so the exit code is the program's own. The binary arrives as $0 and its options as
  // "$@". POSIX sh counts the limit in blocks of 512 bytes: 2 allows 1024 bytes per file.
  const Finished f = runProgram({"sh", "-c", "ulimit -f 2; exec \"$0\" \"$@\"", PELLORIA_BINARY, "--headless",
                                 "--frames", "3", "--data-dir", data()},
                                {}, dir.path());
  ASSERT_FALSE(f.timedOut);
  // Going past the limit raises SIGXFSZ, whose default action ends the process; exit code 0 shows
  // that the app lived through it and finished its frames.
  EXPECT_EQ(f.exitCode, 0) << f.err;
  EXPECT_NE(f.err.find("state: a save file cannot be written"), std::string::npos) << f.err;
  EXPECT_FALSE(files::fileExists(data() + "/FILENAME_SAVEDATA"));
}

// The name is what GoogleTest prints for the case, the text goes into config.json unchanged, and
// the last field is a fragment of the single error line expected.
struct BadConfig {
  const char* name;
  const char* text;
  const char* mentions;
};
void PrintTo(const BadConfig& c, std::ostream* os) { *os << c.name; }

class AppBadConfig : public AppProcess, public testing::WithParamInterface<BadConfig> {};

// The run goes on with defaults (it opens the first screen and persists the
// preference store), then reports the problem in its exit code.
TEST_P(AppBadConfig, IsOneErrorLineNamingTheFileThenDefaults) {
  // The program reads its configuration at the start, so the folder and the file must exist before
  // it runs.
  ASSERT_TRUE(files::createFolder(data()));
  const std::string file = data() + "/config.json";
  ASSERT_TRUE(files::writeText(file, GetParam().text));
  const Finished f = app({"--headless", "--frames", "2", "--data-dir", data(), "--screenshot-dir", dir.file("shots"),
                          "--screenshot-at", "1"});
  ASSERT_FALSE(f.timedOut);
  EXPECT_EQ(f.exitCode, 3);
  const auto errors = errorLines(f);
  ASSERT_EQ(errors.size(), 1u) << f.err;
  EXPECT_NE(errors[0].find("config: " + file + ": "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().mentions), std::string::npos) << errors[0];
  // Frames count from 0, so with --frames 2 this is the picture of the last frame: the run got to
  // its end in spite of the bad file.
  EXPECT_TRUE(files::fileExists(dir.file("shots/frame-1.png")));
  EXPECT_TRUE(files::fileExists(data() + "/preferences.json"));
}

// The last two cases fail at different steps. 1e400 is beyond a double (about 1.8e308) and is
// refused as the text is parsed; 1e300 fits a double but not a float (about 3.4e38) and is refused
// by the range check on the value.
INSTANTIATE_TEST_SUITE_P(Cases, AppBadConfig,
                         testing::Values(BadConfig{"Malformed", "{\"firstScreen\": ", "parse error"},
                                         BadConfig{"UnknownKey", "{\"adz\": {}}", "unknown key \"adz\""},
                                         BadConfig{"WrongType", "{\"testAds\": {\"fillRate\": true}}",
                                                   "should be a number"},
                                         BadConfig{"NumberBeyondDouble", "{\"testAds\":{\"latencySeconds\":1e400}}",
                                                   "number overflow"},
                                         BadConfig{"NumberBeyondFloat", "{\"testAds\":{\"latencySeconds\":1e300}}",
                                                   "is out of range"}));

// The file itself is well formed, so the mistake shows only when the screen is opened, and the
// exit code is 1 instead of the 3 of a faulty file. An unknown name given to --scene ends with 2.
TEST_F(AppProcess, AConfiguredFirstScreenThatDoesNotExistFailsTheRun) {
  ASSERT_TRUE(files::createFolder(data()));
  ASSERT_TRUE(files::writeText(data() + "/config.json", R"({"firstScreen": "no_such_screen"})"));
  const Finished f = app({"--headless", "--frames", "1", "--data-dir", data()});
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_NE(joined(errorLines(f)).find("\"no_such_screen\" did not open"), std::string::npos) << f.err;
}

TEST_F(AppProcess, AGoodConfigIsReportedAppliedAndAFaultyOneIsNot) {
  ASSERT_TRUE(files::createFolder(data()));
  const std::string file = data() + "/config.json";
  struct Case {
    const char* text;
    bool applied;
  };
  // The three runs share one data folder and only config.json is rewritten between them: a good
  // value, a wrong type, then text that does not parse.
  for (const Case& c : {Case{R"({"testAds": {"fillRate": 0.5}})", true}, Case{R"({"testAds": {"fillRate": true}})", false},
                        Case{"{", false}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(files::writeText(file, c.text));
    const Finished f = app({"--headless", "--frames", "1", "--data-dir", data()});
    EXPECT_EQ(f.exitCode, c.applied ? 0 : 3);
    // Compares two truth values, so the test fails both when the line is absent after a good file
    // and when it is present after a faulty one.
    EXPECT_EQ(f.err.find("config: applied " + file) != std::string::npos, c.applied) << f.err;
  }
}

TEST_F(AppProcess, UnreadableReplayFailsTheRun) {
  const Finished f = app({"--headless", "--replay", dir.file("missing.txt"), "--data-dir", data()});
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_NE(joined(errorLines(f)).find("cannot replay " + dir.file("missing.txt")), std::string::npos) << f.err;
}

// Ten frames; the left button is pressed on frame 3 over window pixel
// (100, 200) of a 540 x 960 screen, released on frame 4.
std::string clickSession() {
  // One header line comes first, then one line per frame, so a session has one line more than it
  // has frames.
  std::string s = "pelloria-session 1\n";
  // The session's y runs upwards: 960 - 200.5 = 759.5 is the centre of window row 200, as 100.5 is
  // the centre of column 100. The pointer stays there throughout and only the first button digit
  // changes.
  for (int frame = 0; frame < 10; ++frame)
    s += std::string("dt 0.016666666666666666 mouse 100.5 759.5 ") + (frame == 3 ? "100" : "000") + "\n";
  return s;
}

TEST_F(AppProcess, HeadlessReplayWritesTheSameScreenshotsOnTwoRuns) {
  ASSERT_TRUE(files::writeText(dir.file("session.txt"), clickSession()));
  // Each run gets its own data folder, or the second would start from the files the first one
  // left.
  auto replay = [&](const std::string& name) {
    return app({"--headless", "--replay", dir.file("session.txt"), "--scene", "app_test", "--data-dir",
                dir.file(name + "-data"), "--screenshot-dir", dir.file(name), "--screenshot-at", "2,3,9"});
  };
  const Finished first = replay("a"), second = replay("b");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // Frame 2 is the last before the press, 3 the press itself and 9 the last of the ten. The files
  // are compared byte for byte, so the PNG encoding has to repeat as well as the pixels.
  for (const char* frame : {"2", "3", "9"}) {
    std::vector<std::uint8_t> a, b;
    ASSERT_TRUE(files::readBytes(dir.file(std::string("a/frame-") + frame + ".png"), a)) << frame;
    ASSERT_TRUE(files::readBytes(dir.file(std::string("b/frame-") + frame + ".png"), b)) << frame;
    EXPECT_EQ(a, b) << "frame " << frame << " differs between the two runs";
  }
  // The replayed press reached the screen: before it no marker, after it the
  // marker where the pointer was and the other background.
  const TestCardColours colours = testCardColours();
  Picture before, after;
  ASSERT_TRUE(before.load(dir.file("a/frame-2.png")));
  ASSERT_TRUE(after.load(dir.file("a/frame-9.png")));
  ASSERT_EQ(after.width, 540);
  ASSERT_EQ(after.height, 960);
  EXPECT_TRUE(near(before.at(100, 200), colours.background));
  EXPECT_TRUE(near(after.at(100, 200), colours.marker));
  // Column 300 is clear of the marker, so it shows the background, which the press has switched.
  EXPECT_TRUE(near(after.at(300, 200), colours.alternate));
  EXPECT_TRUE(near(after.at(300, 10), colours.band));  // the top eighth is a band: the picture is upright
  // The run left its data folder as a window run would.
  EXPECT_TRUE(files::fileExists(dir.file("a-data/preferences.json")));
}

// The file's identity: a replacement written beside it and renamed over it
// is another file.
ino_t inodeOf(const std::string& file) {
  // Returns 0 when the file cannot be examined. Callers check for 0 first, since two absent files
  // would otherwise pass for the same one.
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(AppProcess, AStartThatChangesNoPreferenceLeavesTheirFilesAsTheyWere) {
  auto gallery = [&] { return app({"--headless", "--frames", "2", "--scene", "S_Main", "--data-dir", data()}); };
  const Finished first = gallery();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The first start leaves the store and its last good copy.
  const ino_t store = inodeOf(data() + "/preferences.json"), copy = inodeOf(data() + "/preferences.json.last");
  ASSERT_NE(store, 0u);
  ASSERT_NE(copy, 0u);
  int shown = 0;
  // Adds 1 for each line that matches in full; the message must come once although two frames are
  // run.
  for (const auto& line : first.errLines()) shown += line == "[info] app: first frame shown";
  EXPECT_EQ(shown, 1) << first.err;
  const Finished second = gallery();
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(inodeOf(data() + "/preferences.json"), store);
  EXPECT_EQ(inodeOf(data() + "/preferences.json.last"), copy);
  // A lost last good copy is written again even though nothing changed.
  ASSERT_TRUE(files::deleteFile(data() + "/preferences.json.last"));
  const Finished third = gallery();
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_TRUE(files::fileExists(data() + "/preferences.json.last"));
}

}  // namespace
}  // namespace pel::test
