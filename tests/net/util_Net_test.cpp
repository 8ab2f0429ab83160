// util_Net against real servers on 127.0.0.1: the request as the server sees
// it, every row of the results, adoption of the device id, the preference
// store, transport failures while frames keep running, HTTPS, and two
// exchanges at once.
#include "net/util_Net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "deployment/deployment.h"
#include "net/net_log.h"
#include "platform/http/http_client.h"
#include "platform/runtime/engine.h"
#include "platform/log/log.h"
#include "platform/runtime/system_info.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "state/util.h"
#include "state/wall_clock.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace {
using pel::test::LoopbackServer;
using pel::test::ReceivedRequest;
using pel::test::Reply;
using Clock = std::chrono::steady_clock;

// 2024-03-01 05:00:42 UTC, read under UTC.
constexpr std::int64_t kNow = 1709269242;
// A plain function, because setWallClockSource takes its address. With time standing still, the
// "t" query value and the "sendtime" field can be compared exactly instead of within a range.
pel::WallClockReading fixedClock() { return {kNow, 0}; }
// Must stay the decimal spelling of kNow; the requests are compared with this text, so change both
// together.
const std::string kNowText = "1709269242";

std::string validReply(int isInitApp, const std::string& uuid, const std::string& extra = "") {
  return R"({"retstatus":1,)" + extra + R"("isInitApp":)" + std::to_string(isInitApp) +
         R"(,"versionChk":"srv.7","uuid":")" + uuid + R"(","accountID":4711})";
}

// What one exchange reported. The callback passes 1 or -1 as status in these tests, so a status
// still at 0 means it never ran.
struct Outcome {
  int calls = 0;
  std::int64_t status = 0;
  std::int32_t errorCode = 0;
  int frames = 0;
};

// The state under test belongs to the process, not to an object: statics of util_Net, the
// deployment, the HTTP session's settings and the clock. The fixture therefore saves or clears all
// of it around each test, so that tests can run in any order.
class NetTest : public testing::Test {
 protected:
  NetTest() {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    pel::setWallClockSource(&fixedClock);
    // Taken before a test can call useServer or setSettings, so the destructor has the untouched
    // values to put back.
    savedDeployment_ = pel::deployment();
    savedHttp_ = pel::http::appSession().settings();
    resetStatics();
  }
  // This body runs while engine_ and data_ still exist; they are destroyed after it.
  ~NetTest() override {
    pel::setWallClockSource(nullptr);
    pel::setDeployment(savedDeployment_);
    pel::http::appSession().setSettings(savedHttp_);
    resetStatics();
  }
  // Clears only what util_Net holds in memory and leaves the preferences alone. Tests also call it
  // halfway to imitate a restart of the app: the id in g_uuid is gone while the stored one can
  // still be read with getUUID.
  static void resetStatics() {
    util_Net::DATA_versionChk_server.clear();
    util_Net::g_uuid.clear();
    util_Net::g_isStart = 0;
    util_Net::g_accountID = 0;
    util_Net::g_netAccCnt = 0;
  }
  // Changes a copy of the current deployment, so that its other fields keep their values. The base
  // needs its trailing slash, since the page name follows it directly: "/brivo/" is requested as
  // "/brivo/app_init.php".
  void useServer(const std::string& base) {
    pel::Deployment d = pel::deployment();
    d.registrationServer = base;
    pel::setDeployment(d);
  }

  // Runs one exchange as an app task, frame by frame, until its callback or
  // the limit; the frame loop never waits on the network, the test does
  // between frames.
  Outcome exchange(std::chrono::seconds limit = std::chrono::seconds(10)) {
    Outcome out;
    engine_.startAppTask(util_Net::PostUUData([&](std::int64_t status, std::int32_t code) {
      // Counted rather than flagged, so that a second call shows up as 2 in the tests that expect
      // exactly 1.
      ++out.calls;
      out.status = status;
      out.errorCode = code;
    }));
    // The limit keeps a lost callback from hanging the run: the loop then ends with calls at 0 and
    // the test fails on its count. It has to be longer than any time-out a test sets for the
    // transfer.
    const auto deadline = Clock::now() + limit;
    while (out.calls == 0 && Clock::now() < deadline) {
      engine_.runFrame(1.0 / 60.0);
      ++out.frames;
      pel::http::appSession().waitForActivity(std::chrono::milliseconds(5));
    }
    // A few more frames: the callback stays the only one.
    for (int i = 0; i < 3; ++i) engine_.runFrame(1.0 / 60.0);
    return out;
  }

  // Declared before engine_ and so destroyed after it: tasks the engine still holds go away while
  // the folder is there.
  pel::test::TempDataFolder data_;
  pel::Engine engine_;

 private:
  pel::Deployment savedDeployment_;
  pel::http::Settings savedHttp_;
};

// The plain success path, from an empty g_uuid and an empty store: retstatus 1 together with
// isInitApp 1 makes the client take the id, keep it in memory and write it to the store.
TEST_F(NetTest, FirstExchangeOfAFreshInstallAdoptsTheNewId) {
  LoopbackServer server([](const ReceivedRequest&) { return Reply{200, validReply(1, "dev-0001")}; });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  pel::LogCapture log;

  const Outcome out = exchange();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.errorCode, 0);
  EXPECT_EQ(util_Net::g_uuid, "dev-0001");
  EXPECT_EQ(util_Net::g_isStart, 1);
  EXPECT_EQ(util_Net::g_accountID, 4711);
  EXPECT_EQ(util_Net::DATA_versionChk_server, "srv.7");
  EXPECT_EQ(util_Net::getUUID(), "dev-0001");
  EXPECT_EQ(util_Net::isInit(), 1);
  EXPECT_EQ(log.errorCount(), 0);

  // Persisted, not only in memory.
  pel::Preferences stored(pel::prefs().file());
  // A second store object on the same file reads what is on disk, so values held only by
  // pel::prefs() would not pass.
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.getString(util_Net::KEY_UUID), "dev-0001");
  EXPECT_EQ(stored.getInt(util_Net::KEY_isInit), 1);

  // The request as the server saw it.
  const auto received = server.received();
  // Stops the test here on any other count, because the next line indexes the first request.
  ASSERT_EQ(received.size(), 1u);
  const ReceivedRequest& r = received[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/brivo/app_init.php");
  ASSERT_EQ(r.query.size(), 1u);
  EXPECT_EQ(r.query.count("t"), 1u);
  EXPECT_EQ(r.query.find("t")->second, kNowText);
  // Compared as an ordered list, so a field added, dropped or moved fails. The other tests rely on
  // this order too: they read the sent id as form.at(0).
  const std::vector<std::pair<std::string, std::string>> form = {
      {"uuid", ""}, {"osInfo", pel::operatingSystemDescription()}, {"sendtime", kNowText}, {"OS", "20"}};
  EXPECT_EQ(r.form, form);
}

// One row of the results: a reply, the state before, the outcome.
struct ResultCase {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
  // digits and underscores.
  const char* name;
  int httpStatus;
  std::string body;
  std::string uuidBefore;  // g_uuid when the exchange starts
  // 0 leaves the preference unset instead of storing a 0.
  int initBefore;  // "strInitNet" when it starts
  std::int64_t status;
  std::int32_t errorCode;
  std::string uuidAfter;
  std::int32_t accountAfter;  // g_accountID starts at 0
  const char* logged;  // fragment of the one error line's detail (a reply not read); "" for none
  const char* versionAfter;  // DATA_versionChk_server afterwards; it starts as ""
};

// GoogleTest finds this by the argument's type and prints the row's name in its messages;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class NetResults : public NetTest, public testing::WithParamInterface<ResultCase> {};

// Runs one exchange per row and checks every visible effect, including those that must not happen,
// such as an id adopted from a refused reply.
TEST_P(NetResults, CallbackStatusCodeAndState) {
  const ResultCase& c = GetParam();
  LoopbackServer server([&](const ReceivedRequest&) { return Reply{c.httpStatus, c.body}; });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  // Set after the fixture's reset and before the exchange, as a caller would at start. Only memory
  // is filled, not the store, which is why rows starting with "K" expect getUUID to stay empty.
  util_Net::g_uuid = c.uuidBefore;
  if (c.initBefore) pel::prefs().setInt(util_Net::KEY_isInit, c.initBefore);
  pel::LogCapture log;

  const Outcome out = exchange();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.errorCode, c.errorCode);
  EXPECT_EQ(util_Net::g_uuid, c.uuidAfter);
  // The flag follows the id and not the outcome: a failed exchange with "K" in use still expects
  // 1.
  EXPECT_EQ(util_Net::g_isStart, c.uuidAfter.empty() ? 0 : 1);
  EXPECT_EQ(util_Net::g_accountID, c.accountAfter);
  EXPECT_EQ(util_Net::DATA_versionChk_server, c.versionAfter);
  // Only a fresh install's adopted id is stored.
  EXPECT_EQ(util_Net::getUUID(), c.uuidBefore.empty() && c.initBefore == 0 ? c.uuidAfter : "");
  // Turned into a std::string to compare the characters; comparing the pointer with a literal
  // would prove nothing.
  if (std::string(c.logged).empty()) {
    EXPECT_EQ(log.errorCount(), 0);
  } else {
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.hasError(pel::net_log::kReplyUnreadable, c.logged));
  }
  ASSERT_EQ(server.received().size(), 1u);
  // The id sent is the one held at the start: a row that adopts "N" still expects an empty field
  // here.
  EXPECT_EQ(server.received()[0].form.at(0).second, c.uuidBefore);
}

// Values follow the fields of ResultCase in order. A failure gives 20000 when an id is in use and
// 30000 when there is none; with an id in use, a nonzero errorstatus beside retstatus 1 is passed
// on instead, cut to 32 bits: 4294967303 - 4294967296 = 7. Account and version show how far the
// reply was read: 0 and "" mean no member was taken, while 4711 beside a refused id means reading
// went on. A member of the wrong type ends the reading, so "uuid":7 keeps version "v" but leaves
// the account at 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, NetResults,
    testing::Values(
        ResultCase{"ValidReplyIdInUse", 200, validReply(0, "K"), "K", 1, 1, 0, "K", 4711, "", "srv.7"},
        // Not a 2xx status: a transport failure, whatever the body says.
        ResultCase{"ValidReplyOnAServerErrorStatus", 500, validReply(0, "K"), "K", 1, -1, 20000, "K", 0, "", ""},
        ResultCase{"NewIdOnANotFoundStatusIsNotAdopted", 404, validReply(1, "N"), "", 0, -1, 30000, "", 0, "", ""},
        ResultCase{"NewIdOnARedirectIsNotAdopted", 302, validReply(1, "N"), "", 0, -1, 30000, "", 0, "", ""},
        ResultCase{"NotJsonOnABadGatewayIsNotLogged", 502, "<html>Bad gateway</html>", "K", 1, -1, 20000, "K", 0,
                   "", ""},
        ResultCase{"NewIdOnAnotherSuccessStatusIsAdopted", 201, validReply(1, "N"), "", 0, 1, 0, "N", 4711, "", "srv.7"},
        // Ids no server could mean count as a missing member; the others
        // are still read.
        ResultCase{"IdOfTheLongestLengthIsAdopted", 200, validReply(1, std::string(256, 'a')), "", 0, 1, 0,
                   std::string(256, 'a'), 4711, "", "srv.7"},
        ResultCase{"OverLongIdIsNotAdopted", 200, validReply(1, std::string(257, 'a')), "", 0, -1, 30000, "", 4711,
                   "", "srv.7"},
        ResultCase{"HugeIdIsNotAdopted", 200, validReply(1, std::string(1000000, 'a')), "", 0, -1, 30000, "", 4711,
                   "", "srv.7"},
        ResultCase{"IdWithALineBreakIsNotAdopted", 200, validReply(1, "a\\nb"), "", 0, -1, 30000, "", 4711, "", "srv.7"},
        ResultCase{"IdWithANulIsNotAdopted", 200, validReply(1, "a\\u0000b"), "", 0, -1, 30000, "", 4711, "", "srv.7"},
        ResultCase{"IdWithADeleteIsNotAdopted", 200, validReply(1, "a\\u007fb"), "", 0, -1, 30000, "", 4711, "", "srv.7"},
        ResultCase{"BadIdWithAnIdInUseIs20000", 200, validReply(0, "a\\tb"), "K", 1, -1, 20000, "K", 4711, "", "srv.7"},
        ResultCase{"IdOfAnyOtherTextIsAdopted", 200, validReply(1, "Ger\\u00e4t 'x' \\\"y\\\" {1}"), "", 0, 1, 0,
                   "Ger\xc3\xa4t 'x' \"y\" {1}", 4711, "", "srv.7"},
        ResultCase{"ServerErrorStatusPassedOn", 200, validReply(0, "K", R"("errorstatus":7,)"), "K", 1, -1, 7, "K",
                   4711, "", "srv.7"},
        ResultCase{"ServerErrorStatusZeroIsSuccess", 200, validReply(0, "K", R"("errorstatus":0,)"), "K", 1, 1, 0,
                   "K", 4711, "", "srv.7"},
        ResultCase{"ServerErrorStatusCutTo32Bits", 200, validReply(0, "K", R"("errorstatus":4294967303,)"), "K", 1, -1,
                   7, "K", 4711, "", "srv.7"},
        ResultCase{"ServerErrorStatusBlocksAdoption", 200, validReply(1, "N", R"("errorstatus":7,)"), "", 0, -1,
                   30000, "", 4711, "", "srv.7"},
        ResultCase{"OtherStatusWithId", 200, R"({"retstatus":0,"errorstatus":10000})", "K", 1, -1, 20000, "K", 0,
                   "", ""},
        ResultCase{"OtherStatusWithoutId", 200, R"({"retstatus":0,"errorstatus":10000})", "", 0, -1, 30000, "", 0,
                   "", ""},
        ResultCase{"OtherStatusTakesNoMember", 200,
                   R"({"retstatus":0,"isInitApp":1,"versionChk":"x","uuid":"N","accountID":9})", "", 0, -1, 30000, "",
                   0, "", ""},
        ResultCase{"EmptyBodyWithId", 200, "", "K", 1, -1, 20000, "K", 0, "", ""},
        ResultCase{"EmptyBodyWithoutId", 200, "", "", 0, -1, 30000, "", 0, "", ""},
        ResultCase{"NumberInsteadOfObjectWithId", 200, "1", "K", 1, -1, 20000, "K", 0, "not a JSON object", ""},
        ResultCase{"NumberInsteadOfObjectWithoutId", 200, "1", "", 0, -1, 30000, "", 0, "not a JSON object", ""},
        ResultCase{"StatusAsTextWithId", 200, R"({"retstatus":"1"})", "K", 1, -1, 20000, "K", 0,
                   "\"retstatus\" is a string", ""},
        ResultCase{"StatusAsTextWithoutId", 200, R"({"retstatus":"1"})", "", 0, -1, 30000, "", 0,
                   "\"retstatus\" is a string", ""},
        ResultCase{"StatusWithFractionIsNotLogged", 200, R"({"retstatus":1.5})", "K", 1, -1, 20000, "K", 0, "", ""},
        ResultCase{"NotJson", 200, "<html>Bad gateway</html>", "K", 1, -1, 20000, "K", 0, "not JSON", ""},
        ResultCase{"MemberMissingStillTakesTheOthers", 200,
                   R"({"retstatus":1,"isInitApp":1,"versionChk":"v","uuid":"N"})", "", 0, -1, 30000, "", 0, "", "v"},
        ResultCase{"NoStatusStillTakesTheAccount", 200, R"({"isInitApp":1,"versionChk":"v","uuid":"N",)"
                                                        R"("accountID":9})",
                   "K", 1, -1, 20000, "K", 9, "", "v"},
        ResultCase{"WrongTypeKeepsWhatWasReadBefore", 200,
                   R"({"retstatus":1,"isInitApp":1,"versionChk":"v","uuid":7,"accountID":9})", "K", 1, -1, 20000, "K",
                   0, "\"uuid\" is a number", "v"},
        ResultCase{"IdNotNewIsNotAdopted", 200, validReply(0, "N"), "", 0, -1, 30000, "", 4711, "", "srv.7"},
        // A later run whose caller did not put the stored id back into g_uuid.
        ResultCase{"LaterRunWithoutStoredIdInUse", 200, validReply(1, "N"), "", 1, -1, 30000, "", 4711, "", "srv.7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetTest, AdoptedIdIsNeverReplacedByALaterReply) {
  // Declared before the server, whose handler holds a reference to it, so it outlives the server.
  // Each request gets a new id: "id-1", then "id-2".
  int n = 0;
  LoopbackServer server([&](const ReceivedRequest&) { return Reply{200, validReply(1, "id-" + std::to_string(++n))}; });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  EXPECT_EQ(exchange().errorCode, 0);
  EXPECT_EQ(util_Net::g_uuid, "id-1");

  // Next run: the caller puts the stored id back; the server claims a new one.
  resetStatics();
  // resetStatics left the store alone, so this yields "id-1", and the second request goes out with
  // an id in use.
  util_Net::g_uuid = util_Net::getUUID();
  const Outcome out = exchange();
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.errorCode, 0);
  // The second reply offered "id-2" with isInitApp 1. An id already in use wins over it, and the
  // exchange still counts as a success.
  EXPECT_EQ(util_Net::g_uuid, "id-1");
  EXPECT_EQ(util_Net::getUUID(), "id-1");
  EXPECT_EQ(server.received().at(1).form.at(0).second, "id-1");
}

// Three starts in a row: the stored id is refused and dropped, the next start registers without
// one, and the third keeps what the second adopted.
TEST_F(NetTest, StoredIdTheServerDoesNotKnowIsDroppedAndTheNextStartRegistersAfresh) {
  bool known = false;
  // Plays a server that lost its records: an empty id is registered, and any other is refused
  // until the test sets known, which the handler sees through its reference.
  LoopbackServer server([&](const ReceivedRequest& r) {
    if (r.form.at(0).second.empty()) return Reply{200, validReply(1, "fresh-1")};
    return known ? Reply{200, validReply(0, r.form.at(0).second)}
                 : Reply{200, R"({"retstatus":-1,"errorstatus":2})"};
  });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  // Writes by hand the two preferences an earlier adoption would have left behind.
  pel::prefs().setString(util_Net::KEY_UUID, "lost-id");
  pel::prefs().setInt(util_Net::KEY_isInit, 1);
  util_Net::g_uuid = util_Net::getUUID();

  Outcome out = exchange();
  EXPECT_EQ(out.status, -1);
  // 30000 and not 20000, although the request carried an id: by the time the code is chosen, the
  // id has been dropped.
  EXPECT_EQ(out.errorCode, 30000);
  EXPECT_EQ(util_Net::g_uuid, "");
  EXPECT_EQ(util_Net::g_isStart, 0);
  pel::Preferences stored(pel::prefs().file());
  ASSERT_TRUE(stored.load());
  // An erased key and one stored as empty both pass, as the fallback given here is the same value;
  // either way the next start finds no id.
  EXPECT_EQ(stored.getString(util_Net::KEY_UUID, ""), "");
  EXPECT_EQ(stored.getInt(util_Net::KEY_isInit, 0), 0);

  // The next start sends no id and adopts the new one; later starts keep it.
  resetStatics();
  util_Net::g_uuid = util_Net::getUUID();
  out = exchange();
  EXPECT_EQ(out.errorCode, 0);
  EXPECT_EQ(util_Net::getUUID(), "fresh-1");
  // From here the server confirms the id it is sent, with isInitApp 0.
  known = true;
  resetStatics();
  util_Net::g_uuid = util_Net::getUUID();
  EXPECT_EQ(exchange().errorCode, 0);
  EXPECT_EQ(util_Net::getUUID(), "fresh-1");
}

// Dropping the id takes HTTP success, retstatus -1 and errorstatus 2 together. Each case breaks
// one of these conditions, and the id must then survive in memory and in the store, since losing
// it would register the device again.
TEST_F(NetTest, StoredIdIsKeptOnEveryOtherRefusal) {
  struct Case {
    int httpStatus;
    std::string body;
  };
  const std::vector<Case> cases = {
      {404, R"({"retstatus":-1,"errorstatus":2})"},  // not an answer of the server's
      {200, R"({"retstatus":-1,"errorstatus":3})"},
      {200, R"({"retstatus":-1})"},
      {200, R"({"retstatus":1,"errorstatus":2,"isInitApp":0,"versionChk":"v","uuid":"K","accountID":1})"},
  };
  for (const Case& c : cases) {
    LoopbackServer server([&](const ReceivedRequest&) { return Reply{c.httpStatus, c.body}; });
    ASSERT_TRUE(server.ok());
    useServer(server.url("/brivo/"));
    // Stored anew for each case, so that damage done by one case cannot hide or cause a failure in
    // the next.
    pel::prefs().setString(util_Net::KEY_UUID, "K");
    pel::prefs().setInt(util_Net::KEY_isInit, 1);
    resetStatics();
    util_Net::g_uuid = "K";
    // The outcome is left unchecked on purpose: the codes differ from case to case, and only the
    // kept id matters here.
    exchange();
    EXPECT_EQ(util_Net::g_uuid, "K") << c.body;
    EXPECT_EQ(util_Net::getUUID(), "K") << c.body;
    EXPECT_EQ(util_Net::isInit(), 1) << c.body;
  }
}

TEST_F(NetTest, RefusedConnection) {
  // Nothing listens on this port, so the connection fails without waiting for a time-out.
  useServer("http://127.0.0.1:" + std::to_string(pel::test::closedPort()) + "/brivo/");
  pel::LogCapture log;
  Outcome out = exchange();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(out.errorCode, 30000);
  EXPECT_EQ(util_Net::g_isStart, 0);
  EXPECT_EQ(log.errorCount(), 0);  // transport failures go to the discarding hook only

  // The same failure with an id in use: the code changes to 20000 and the app may start, where the
  // first exchange left g_isStart at 0.
  util_Net::g_uuid = "K";
  out = exchange();
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(out.errorCode, 20000);
  EXPECT_EQ(util_Net::g_isStart, 1);
}

TEST_F(NetTest, SilentServerEndsAtTheTimeOutWhileFramesKeepRunning) {
  pel::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  useServer(silent.url("/brivo/"));
  pel::http::Settings settings;
  // Far below the 10 seconds exchange allows, so it is the transfer's own time-out that ends the
  // loop.
  settings.totalTimeoutSeconds = 0.5;
  pel::http::appSession().setSettings(settings);
  util_Net::g_uuid = "K";

  const auto start = Clock::now();
  const Outcome out = exchange();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(out.errorCode, 20000);
  EXPECT_EQ(util_Net::g_isStart, 1);
  // Slightly under the 0.5 seconds set above, to allow for rounding between clocks. Half a second
  // with waits of at most 5 ms leaves room for about 100 frames, so the bound of 30 below still
  // holds on a slow machine.
  EXPECT_GE(seconds, 0.49);
  // The wait between frames is at most 5 ms: a frame that waited for the
  // network would leave far fewer.
  EXPECT_GT(out.frames, 30);
}

// Deeply nested arrays would exhaust the stack of a parser that recurses without a limit. The
// reply must end as an ordinary failure instead.
TEST_F(NetTest, HostileRepliesEndIn20000WithoutACrash) {
  // The length of one half: opening and closing brackets together make the ten million bytes.
  const size_t tenMegabytes = 5 * 1000 * 1000;
  const std::string nested = std::string(tenMegabytes, '[') + std::string(tenMegabytes, ']');
  // Far smaller, 400000 bytes in all but still 200000 levels deep, so depth is tried without the
  // great size.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  for (const std::string* body : {&nested, &deep}) {
    LoopbackServer server([&](const ReceivedRequest&) { return Reply{200, *body}; });
    ASSERT_TRUE(server.ok());
    useServer(server.url("/brivo/"));
    util_Net::g_uuid = "K";
    const Outcome out = exchange();
    EXPECT_EQ(out.calls, 1) << body->size();
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.errorCode, 20000);
  }
}

TEST_F(NetTest, PreferenceStoreFailureGives30000AndAnErrorLine) {
  LoopbackServer server([](const ReceivedRequest&) { return Reply{200, validReply(1, "dev-9")}; });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  // The store's file is a folder: persisting it fails.
  ASSERT_TRUE(pel::files::createFolder(data_.file("blocked")));
  // Put back right after the exchange and before any check, so that a failing check cannot leave
  // the shared store pointing at the folder.
  const std::string previous = pel::prefs().file();
  pel::prefs().setFile(data_.file("blocked"));
  pel::LogCapture log;
  const Outcome out = exchange();
  pel::prefs().setFile(previous);
  EXPECT_EQ(out.status, -1);
  EXPECT_EQ(out.errorCode, 30000);
  EXPECT_TRUE(log.hasError(pel::net_log::kIdNotStored));
  // The id stays in memory although it could not be stored. This is the one failure here that
  // reports 30000 with an id in g_uuid.
  EXPECT_EQ(util_Net::g_uuid, "dev-9");
}

// Both exchanges are under way before either has an answer, so both replies offer a new id. The
// first to be handled is adopted, and the other must not replace it.
TEST_F(NetTest, TwoExchangesAtOnceEachCallBackOnceAndTheFirstIdStays) {
  int n = 0;
  LoopbackServer server([&](const ReceivedRequest&) { return Reply{200, validReply(1, "id-" + std::to_string(++n))}; });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  std::vector<std::pair<std::int64_t, std::int32_t>> calls;
  for (int i = 0; i < 2; ++i)
    engine_.startAppTask(util_Net::PostUUData([&](std::int64_t s, std::int32_t c) { calls.emplace_back(s, c); }));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // Waits for both callbacks, with a deadline so that a lost one fails the count below instead of
  // hanging.
  while (calls.size() < 2 && Clock::now() < deadline) {
    engine_.runFrame(1.0 / 60.0);
    pel::http::appSession().waitForActivity(std::chrono::milliseconds(5));
  }
  // One more frame gives a surplus third call the chance to show up in the count.
  engine_.runFrame(1.0 / 60.0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(std::int64_t{1}, std::int32_t{0}));
  // The exchange whose id was not taken succeeds as well, because an id is in use by then.
  EXPECT_EQ(calls[1], std::make_pair(std::int64_t{1}, std::int32_t{0}));
  ASSERT_EQ(server.received().size(), 2u);
  // Memory and store must name the same id; a mix of the two replies would change the device's id
  // at the next start.
  EXPECT_EQ(util_Net::getUUID(), util_Net::g_uuid);
  // Either id is right, since the order in which the two replies arrive is not fixed.
  EXPECT_TRUE(util_Net::g_uuid == "id-1" || util_Net::g_uuid == "id-2") << util_Net::g_uuid;
}

TEST_F(NetTest, DroppedExchangeCancelsItsTransferAndCallsNothing) {
  pel::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  useServer(silent.url("/brivo/"));
  int calls = 0;
  {
    // An engine of its own, so that the end of this block destroys it, and its task, in the middle
    // of the transfer.
    pel::Engine engine;
    engine.startAppTask(util_Net::PostUUData([&](std::int64_t, std::int32_t) { ++calls; }));
    engine.runFrame(1.0 / 60.0);
    // Proves that the transfer had really begun; without this, the 0 expected after the block
    // would also hold if nothing had been sent.
    EXPECT_EQ(pel::http::appSession().runningCount(), 1);
  }
  EXPECT_EQ(pel::http::appSession().runningCount(), 0);
  EXPECT_EQ(calls, 0);
}

// An exchange without a callback could report to no one, so it has to end with an error line
// before any request goes out.
TEST_F(NetTest, WithoutACallbackNothingIsSent) {
  LoopbackServer server([](const ReceivedRequest&) { return Reply{200, validReply(1, "x")}; });
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));
  pel::LogCapture log;
  engine_.startAppTask(util_Net::PostUUData({}));
  engine_.runFrame(1.0 / 60.0);
  EXPECT_TRUE(log.hasError(pel::net_log::kNoCallback));
  // Checked together with the server's list: nothing is still on its way and nothing has arrived.
  EXPECT_EQ(pel::http::appSession().runningCount(), 0);
  EXPECT_TRUE(server.received().empty());
}

TEST_F(NetTest, ExchangeOverHttpsWithThePrivateCaConfigured) {
  pel::test::TestCertificate cert({"IP:127.0.0.1"});
  ASSERT_TRUE(cert.ok());
  ASSERT_TRUE(cert.writePem(data_.file("ca.pem")));
  LoopbackServer server([](const ReceivedRequest&) { return Reply{200, validReply(1, "tls-1")}; }, cert);
  ASSERT_TRUE(server.ok());
  useServer(server.url("/brivo/"));

  // The counterpart of the second exchange: same server, same certificate, but the CA not
  // configured yet. It shows that the later success comes from the setting and not from a missing
  // check.
  EXPECT_EQ(exchange().errorCode, 30000);  // not trusted yet: no id
  pel::http::Settings settings;
  settings.extraCaFile = data_.file("ca.pem");
  // Applies to the app's shared session; the fixture's destructor restores the earlier settings.
  pel::http::appSession().setSettings(settings);
  const Outcome out = exchange();
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.errorCode, 0);
  EXPECT_EQ(util_Net::g_uuid, "tls-1");
}

// The small functions called directly, without a server. The order matters: defaults are read
// before anything is stored, and the key is checked first without an id and then with one.
TEST_F(NetTest, SmallOperations) {
  EXPECT_EQ(util_Net::getAddPrm(), "?t=" + kNowText);
  EXPECT_EQ(util_Net::getUUID(), "");
  EXPECT_EQ(util_Net::isInit(), 0);
  pel::prefs().setString(util_Net::KEY_UUID, "stored");
  pel::prefs().setInt(util_Net::KEY_isInit, 1);
  EXPECT_EQ(util_Net::getUUID(), "stored");
  EXPECT_EQ(util_Net::isInit(), 1);
  EXPECT_EQ(util_Net::g_uuid, "");  // nothing reads the stored id back

  ASSERT_EQ(util_Net::DATA_CHKKEY().size(), 20u);
  // g_uuid is still empty here, so only the time and the constant go into the hash.
  EXPECT_EQ(util_Net::getNetChkKey("1700000000"), util::calcMd5("1700000000" + util_Net::DATA_CHKKEY()));
  util_Net::g_uuid = "dev-1";
  // With an id set, it goes between the two: "t" and "dev-1" give the text "tdev-1" followed by
  // the constant.
  EXPECT_EQ(util_Net::getNetChkKey("t"), util::calcMd5("tdev-1" + util_Net::DATA_CHKKEY()));
  EXPECT_TRUE(util_Net::DATA_HOSTURL().ends_with("brivo/"));
}

}  // namespace
