/*
 * Checks how configuration text turns into an AppConfig and how mistakes in it are reported.
 * loadConfig starts from the built-in defaults, lays the shipped file over them and then the
 * override files in order, each changing only the keys it holds; applyConfigText does the same for
 * a single text on a config the caller supplies. The tests compare the returned number of
 * problems, the resulting values and the log, and so create the LogCapture before the call whose
 * lines it has to catch. File-based tests work in a temporary folder, while the text-based ones
 * pass a path that only serves as the name in messages.
 */
#include "app/config.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "support/temp_folder.h"

namespace pel::app {
namespace {

// The expected values come from a default-constructed AppConfig, not from literals, so changing a
// compared default in the code or in the shipped file alone fails here. The two have to be edited
// together.
TEST(Config, ShippedFileMatchesTheBuiltInDefaultsAndHasNoProblems) {
  LogCapture log;
  // The override path does not exist and is skipped, which leaves the shipped file as the only
  // source of values.
  auto loaded = loadConfig(paths::builtInResourceRoots().front() + "/config.json", "/nonexistent/config.json");
  EXPECT_EQ(loaded.problems, 0);
  EXPECT_EQ(log.errorCount(), 0);
  const AppConfig defaults;
  const Deployment& d = loaded.config.deployment;
  EXPECT_EQ(loaded.config.firstScreen, defaults.firstScreen);
  EXPECT_EQ(d.storeLinks.thisAppAndroid, defaults.deployment.storeLinks.thisAppAndroid);
  EXPECT_EQ(d.storeLinks.sibling2Ios, defaults.deployment.storeLinks.sibling2Ios);
  EXPECT_EQ(d.ads.videoGameId, defaults.deployment.ads.videoGameId);
  EXPECT_EQ(d.registrationServer, defaults.deployment.registrationServer);
  EXPECT_EQ(loaded.config.testAds.latencySeconds, defaults.testAds.latencySeconds);
  EXPECT_EQ(loaded.config.testAds.rewardedSeconds, defaults.testAds.rewardedSeconds);
  EXPECT_EQ(loaded.config.testAds.rewardedPlacements, defaults.testAds.rewardedPlacements);
  EXPECT_EQ(d.registrationCheckKey, defaults.deployment.registrationCheckKey);
  EXPECT_EQ(loaded.config.http.connectTimeoutSeconds, defaults.http.connectTimeoutSeconds);
  EXPECT_EQ(loaded.config.http.totalTimeoutSeconds, defaults.http.totalTimeoutSeconds);
  EXPECT_EQ(loaded.config.http.extraCaFile, "");
}

// Both files hold an "ads" object, and the two are merged key by key: the override replaces
// rewardedUnitId while networkAppId keeps the shipped value. Replacing the object as a whole would
// lose it.
TEST(Config, OverrideFileReplacesOnlyTheKeysItHolds) {
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("shipped.json"),
                               R"({"firstScreen":"a","ads":{"networkAppId":"ship","rewardedUnitId":"r1"}})"));
  ASSERT_TRUE(files::writeText(dir.file("override.json"),
                               R"({"ads":{"rewardedUnitId":"r2"},"testAds":{"fillRate":0.25,"initFails":true,
                                               "rewardedPlacements":["R1","R2"]},
                                   "registrationServer":"http://127.0.0.1:9/brivo/",
                                   "registrationCheckKey":"ébcdefghijklmnopqrst",
                                   "http":{"connectTimeoutSeconds":2.5,"totalTimeoutSeconds":7,
                                           "caFile":"/etc/pelloria/private-ca.pem"},
                                   "shareOpener":"/usr/local/bin/share-it"})"));
  LogCapture log;
  auto loaded = loadConfig(dir.file("shipped.json"), dir.file("override.json"));
  EXPECT_EQ(loaded.problems, 0);
  EXPECT_EQ(loaded.config.firstScreen, "a");
  EXPECT_EQ(loaded.config.deployment.ads.networkAppId, "ship");
  EXPECT_EQ(loaded.config.deployment.ads.rewardedUnitId, "r2");
  EXPECT_EQ(loaded.config.testAds.fillRate, 0.25);
  EXPECT_TRUE(loaded.config.testAds.initFails);
  EXPECT_EQ(loaded.config.testAds.rewardedPlacements, (std::vector<std::string>{"R1", "R2"}));
  EXPECT_EQ(loaded.config.deployment.registrationServer, "http://127.0.0.1:9/brivo/");
  // The accented letter takes two bytes in UTF-8, so this key is 20 characters but 21 bytes long.
  // It is accepted, which shows that the length rule counts characters.
  EXPECT_EQ(loaded.config.deployment.registrationCheckKey, "\u00e9bcdefghijklmnopqrst");
  EXPECT_EQ(loaded.config.http.connectTimeoutSeconds, 2.5);
  // The file holds the integer 7; a field of seconds takes whole numbers as well as fractions.
  EXPECT_EQ(loaded.config.http.totalTimeoutSeconds, 7.0);
  // The key in the file is "caFile", the field is extraCaFile.
  EXPECT_EQ(loaded.config.http.extraCaFile, "/etc/pelloria/private-ca.pem");
  EXPECT_EQ(loaded.config.shareOpener, "/usr/local/bin/share-it");
  EXPECT_TRUE(log.hasInfo("applied " + dir.file("override.json")));
}

// The site's layering: shipped file, the site's own values, the data
// folder's; a later file wins, a missing one is skipped.
TEST(Config, OverrideFilesApplyInOrderAndTheShippedSiteFileTurnsRegistrationOff) {
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("shipped.json"), R"({"firstScreen":"a","registrationServer":"http://127.0.0.1:9/brivo/"})"));
  ASSERT_TRUE(files::writeText(dir.file("site.json"), R"({"firstScreen":"b","testAds":{"fillRate":0.5}})"));
  ASSERT_TRUE(files::writeText(dir.file("data.json"), R"({"firstScreen":"c"})"));
  LogCapture log;
  auto loaded = loadConfig(dir.file("shipped.json"), {dir.file("site.json"), dir.file("none.json"), dir.file("data.json")});
  EXPECT_EQ(loaded.problems, 0);
  // All three files set firstScreen and the last one wins. The 0.5 below survives from the middle
  // file and the server from the first, because no later file mentions those keys.
  EXPECT_EQ(loaded.config.firstScreen, "c");
  EXPECT_EQ(loaded.config.testAds.fillRate, 0.5);
  EXPECT_EQ(loaded.config.deployment.registrationServer, "http://127.0.0.1:9/brivo/");

  // From here on the real files of the resource folder are loaded, not ones written by the test,
  // so an unknown key or a wrong type added to either of them fails this test.
  const std::string shipped = paths::builtInResourceRoots().front() + "/config.json";
  auto site = loadConfig(shipped, {paths::builtInResourceRoots().front() + "/web/config.json"});
  EXPECT_EQ(site.problems, 0);
  EXPECT_EQ(site.config.deployment.registrationServer, "");
}

// The shipped file is required: its absence counts as one problem and is logged, where an absent
// override is passed over in silence. The config is usable all the same.
TEST(Config, MissingShippedFileIsAnErrorAndDefaultsApply) {
  test::TempFolder dir;
  LogCapture log;
  auto loaded = loadConfig(dir.file("config.json"), dir.file("none.json"));
  EXPECT_EQ(loaded.problems, 1);
  EXPECT_TRUE(log.hasError(dir.file("config.json") + ": cannot be read"));
  EXPECT_EQ(loaded.config.firstScreen, AppConfig{}.firstScreen);
}

TEST(Config, MissingOverrideFileIsNoProblem) {
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("shipped.json"), "{}"));
  LogCapture log;
  EXPECT_EQ(loadConfig(dir.file("shipped.json"), dir.file("none.json")).problems, 0);
  EXPECT_EQ(log.errorCount(), 0);
}

// Only a path with nothing at it counts as missing. Here something exists under the name but
// cannot be read as a file, and that has to be reported so that a misplaced folder does not look
// like having no override.
TEST(Config, AnOverridePathThatIsAFolderIsReported) {
  test::TempFolder dir;
  ASSERT_TRUE(files::writeText(dir.file("shipped.json"), "{}"));
  ASSERT_TRUE(files::createFolder(dir.file("config.json")));
  LogCapture log;
  EXPECT_EQ(loadConfig(dir.file("shipped.json"), dir.file("config.json")).problems, 1);
  EXPECT_TRUE(log.hasError("config: " + dir.file("config.json") + ": cannot be read"));
}

// The number is checked twice, as the return value and as the count of error lines, so each
// problem has to give exactly one line. The last field is a fragment that one of those lines must
// contain.
struct ProblemCase {
  const char* text;
  int problems;
  const char* mentions;
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.text; }

class ConfigProblems : public testing::TestWithParam<ProblemCase> {};

// Each case starts from a config whose keys all differ from the text's, so a
// key that should keep its value shows when it does not.
TEST_P(ConfigProblems, AreErrorLinesNamingTheFileAndTheKey) {
  AppConfig config;
  config.firstScreen = "before";
  config.testAds.fillRate = 0.5;
  LogCapture log;
  EXPECT_EQ(applyConfigText("/data/config.json", GetParam().text, config), GetParam().problems);
  // Only lines that carry the file's path in this form are counted, so a message that leaves the
  // path out fails here even if the return value is right.
  EXPECT_EQ(log.errorCount("config: /data/config.json: "), GetParam().problems);
  EXPECT_TRUE(log.hasError(GetParam().mentions)) << GetParam().text;
  // A parser's message can run over several lines; in the log each problem must stay on one.
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
  // The first case has a complete "firstScreen" before the point where the text breaks off. The
  // value must still be "before": a text that does not parse as a whole changes nothing.
  EXPECT_EQ(config.firstScreen, "before");
  EXPECT_EQ(config.testAds.fillRate, 0.5);
}

// Keys are case-sensitive ("fillrate" is unknown), and nested ones are reported with a dot. The
// two server cases each break one half of the rule: one has a wrong scheme, the other a wrong
// ending. The check key has 19 characters where 20 are required. 3.5e38 lies just above the
// largest float, about 3.4e38, and -1e400 is reported as an overflow, not as a negative number,
// because parsing fails first. The byte \xff is not valid UTF-8. The last text has two unknown
// keys and gives two problems, so checking does not stop at the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigProblems,
    testing::Values(ProblemCase{R"({"firstScreen": "x",)", 1, "parse error at line 1"},
                    ProblemCase{"", 1, "parse error"},
                    ProblemCase{R"(["firstScreen"])", 1, "is not a JSON object"},
                    ProblemCase{R"({"firstScren": "x"})", 1, "unknown key \"firstScren\""},
                    ProblemCase{R"({"testAds": {"fillrate": 1}})", 1, "unknown key \"testAds.fillrate\""},
                    ProblemCase{R"({"firstScreen": 3})", 1, "\"firstScreen\" should be a string"},
                    ProblemCase{R"({"firstScreen": ""})", 1, "should not be empty"},
                    ProblemCase{R"({"testAds": {"fillRate": 1.5}})", 1, "between 0 and 1"},
                    ProblemCase{R"({"testAds": {"fillRate": "1"}})", 1, "should be a number"},
                    ProblemCase{R"({"testAds": {"latencySeconds": -1}})", 1, "should not be negative"},
                    ProblemCase{R"({"testAds": {"initFails": 1}})", 1, "true or false"},
                    ProblemCase{R"({"ads": "none"})", 1, "\"ads\" should be an object"},
                    ProblemCase{R"({"testAds": {"rewardedPlacements": ["a", 3]}})", 1, "list of non-empty strings"},
                    ProblemCase{R"({"testAds": {"rewardedPlacements": "a"}})", 1, "should be a list"},
                    ProblemCase{R"({"registrationServer": "ftp://h/brivo/"})", 1, "ending with \"/brivo/\""},
                    ProblemCase{R"({"registrationServer": "https://h/other/"})", 1, "ending with \"/brivo/\""},
                    ProblemCase{R"({"registrationCheckKey": "only-nineteen-chars"})", 1, "20 characters"},
                    ProblemCase{R"({"http": {"totalTimeoutSeconds": 0}})", 1, "more than 0"},
                    ProblemCase{R"({"http": {"connectTimeoutSeconds": 1e9}})", 1, "at most 86400"},
                    ProblemCase{R"({"http": {"caFile": ""}})", 1, "should not be empty"},
                    ProblemCase{R"({"testAds": {"latencySeconds": 1e400}})", 1, "number overflow"},
                    ProblemCase{R"({"testAds": {"latencySeconds": -1e400}})", 1, "number overflow"},
                    ProblemCase{R"({"testAds": {"latencySeconds": 1e300}})", 1, "\"testAds.latencySeconds\" is out of range"},
                    ProblemCase{R"({"testAds": {"rewardedSeconds": 3.5e38}})", 1, "is out of range"},
                    ProblemCase{"{\"firstScreen\": \"\xff\"}", 1, "parse error"},
                    ProblemCase{R"({"a": 1, "b": 2})", 2, "unknown key \"b\""}));

TEST(Config, EmptyRegistrationServerMeansNoRegistration) {
  AppConfig config;
  LogCapture log;
  EXPECT_EQ(applyConfigText("c.json", R"({"registrationServer": ""})", config), 0);
  EXPECT_EQ(config.deployment.registrationServer, "");
}

// An unknown key costs one problem but does not stop the rest from being applied, even when it
// comes first. This differs from a text that does not parse, where no key takes effect.
TEST(Config, GoodKeysBesideABadOneStillApply) {
  AppConfig config;
  LogCapture log;
  EXPECT_EQ(applyConfigText("c.json", R"({"bogus": 1, "storeLinks": {"reviewPrompt": "store://r"}})", config), 1);
  EXPECT_EQ(config.deployment.storeLinks.reviewPrompt, "store://r");
}

TEST(Config, TheSiblingAppsNamesAreEmptyUnlessConfigured) {
  // The same object is examined before and after the text is applied, so the names found at the
  // end can only have come from that text.
  AppConfig config;
  EXPECT_EQ(config.deployment.storeLinks.siblingName, "");
  EXPECT_EQ(config.deployment.storeLinks.sibling2Name, "");
  LogCapture log;
  EXPECT_EQ(applyConfigText("c.json", R"({"storeLinks": {"siblingName": "Tidewatch", "sibling2Name": "Lumen"}})", config),
            0);
  EXPECT_EQ(config.deployment.storeLinks.siblingName, "Tidewatch");
  EXPECT_EQ(config.deployment.storeLinks.sibling2Name, "Lumen");
}

}  // namespace
}  // namespace pel::app
