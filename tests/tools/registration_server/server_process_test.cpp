// The registration server as a program on 127.0.0.1: what it answers and
// logs, the requests it refuses, that idle and slow connections hold up no
// one, the limit on new registrations, and the stop on SIGTERM that answers
// the request in flight first.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include <regex>
#include <sstream>
#include <thread>

#include "server_harness.h"
#include "support/file_size_limit.h"

namespace registration::test {
namespace {

using namespace std::chrono_literals;

// Each test has its own folder, and devices.db in it outlives a restart, so a second start() finds
// what the first server stored. The folder is declared before the server and is therefore
// destroyed after it.
class ServerProgram : public testing::Test {
 protected:
  ServerProcess& start(std::vector<std::string> extra = {}, const std::string& user = "",
                       const std::string& program = "") {
    // Port 0 lets the system choose a free port, which the harness then reads from the log.
    std::vector<std::string> args = {"--port", "0", "--db", dir.file("devices.db")};
    args.insert(args.end(), extra.begin(), extra.end());
    // The new process is started before the assignment destroys the old one, so call stop() first
    // when both would use the database. Numbered logs keep a later search to one run:
    // server-1.log, then server-2.log.
    server = std::make_unique<ServerProcess>(args, dir.file("server-" + std::to_string(++starts) + ".log"), user,
                                             program);
    // A failed expectation does not leave the test, so callers assert started() themselves before
    // they use port().
    EXPECT_TRUE(server->started()) << server->log();
    return *server;
  }
  int port() const { return server->port(); }
  // Stops the server with SIGTERM; its exit code.
  int stop() {
    server->process().signal(SIGTERM);
    return server->process().wait(20s);
  }
  pel::test::TempFolder dir;
  std::unique_ptr<ServerProcess> server;
  int starts = 0;
};

TEST_F(ServerProgram, AnswersRegistrationsHealthAndMetricsWithOneFixedLogLineEach) {
  start();
  ASSERT_TRUE(server->started());
  // An empty uuid asks for a new device. Sending the returned id back must then find the same
  // account, with isInitApp going from 1 to 0.
  const HttpAnswer first = askOnce(port(), appInitRequest(""));
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string id = member(first, "uuid");
  EXPECT_EQ(member(first, "isInitApp"), "1");
  const HttpAnswer again = askOnce(port(), appInitRequest(id));
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(member(again, "isInitApp"), "0");
  EXPECT_EQ(member(again, "accountID"), member(first, "accountID"));

  const HttpAnswer health = askOnce(port(), "GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, R"({"status":"ok"})");
  const HttpAnswer metrics = askOnce(port(), "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_EQ(metrics.status, 200);
  EXPECT_EQ(metrics.headers.at("content-type"), "text/plain; version=0.0.4");
  // Three requests are finished by now: two registrations and the health check. The metrics
  // request is not yet in its own totals, but its connection is the one counted as open.
  for (const char* line : {"registration_requests_total{code=\"200\"} 3\n", "registration_errors_total 0\n",
                           "registration_request_duration_seconds_bucket{le=\"+Inf\"} 3\n",
                           "registration_request_duration_seconds_count 3\n", "registration_open_connections 1\n",
                           "# TYPE registration_request_duration_seconds histogram\n"})
    EXPECT_NE(metrics.body.find(line), std::string::npos) << line << metrics.body;

  // One line a request, in one format, without the device id.
  ASSERT_TRUE(server->process().signal(SIGTERM));
  // The exit is awaited before the log is read, so that the lines of all requests are in it.
  EXPECT_EQ(server->process().wait(20s), 0);
  const std::string log = server->log();
  EXPECT_EQ(log.find(id), std::string::npos) << "device ids stay out of the log";
  // The path pattern has no question mark, so a logged query string would fail the match: the
  // registrations are sent with "?t=1700000000" and must be logged without it.
  const std::regex line(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z 127\.0\.0\.1 (POST|GET) /[a-z_/.]+ \d{3} \d+\.\d\dms .+)");
  std::istringstream lines(log);
  std::string text;
  int requests = 0;
  while (std::getline(lines, text)) {
    // Lines with this prefix are the program's own messages and not requests.
    if (text.starts_with("pelloria-registration-server:")) continue;
    EXPECT_TRUE(std::regex_match(text, line)) << text;
    ++requests;
  }
  // Two registrations, health and metrics: unlike the totals above, the log includes the metrics
  // request.
  EXPECT_EQ(requests, 4);
  EXPECT_NE(log.find("registered account 1"), std::string::npos) << log;

  struct stat st{};
  ASSERT_EQ(::stat(dir.file("devices.db").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the database is its owner's alone";
}

// One bad request: the exact bytes to send and the status they must get. The name only labels a
// failure.
struct Hostile {
  const char* name;
  std::string bytes;
  int status;
};


TEST_F(ServerProgram, HostileRequestsAreRefusedAndOthersAnsweredThroughout) {
  start({"--allow-origin", "http://127.0.0.1:8080"});
  ASSERT_TRUE(server->started());
  // The blank line that ends a head is left out, so each case can add its own headers first.
  const std::string head = "POST /brivo/app_init.php HTTP/1.1\r\nHost: x\r\n";
  // The Content-Length is computed from the body, so these cases are judged by their fields and
  // not by a wrong length.
  auto form = [&](const std::string& body) {
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  // TlsHello is built with its length of 11, because it holds zero bytes: as a plain C string it
  // would stop after four. SqlAsAnId expects 200, and the ordinary registration that follows it
  // would fail if the table had been dropped.
  const std::vector<Hostile> cases = {
      // Refused from the head, before 10 MB are sent.
      {"BodyOverTheLimit", head + "Content-Length: 10000000\r\n\r\n", 413},
      {"HeadOverTheLimit", head + "X-Filler: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"Chunked", head + "Transfer-Encoding: chunked\r\n\r\n", 501},
      {"TlsHello", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), 400},
      {"NotHttp", "HELLO THERE\r\n\r\n", 400},
      {"MalformedForm", form("uuid=%zz&osInfo=a&sendtime=1&OS=20"), 400},
      {"FieldMissing", form("uuid=&osInfo=a&OS=20"), 400},
      {"NulInAField", form("uuid=&osInfo=a%00b&sendtime=1&OS=20"), 400},
      {"NotUtf8", form("uuid=&osInfo=%FF&sendtime=1&OS=20"), 400},
      {"SqlAsAnId", form("uuid=x%27%3B+DROP+TABLE+devices%3B--&osInfo=a&sendtime=1&OS=20"), 200},
      {"WrongMethod", "GET /brivo/app_init.php HTTP/1.1\r\nHost: x\r\n\r\n", 405},
      {"WrongPath", "GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 404},
      {"AnotherOrigin", appInitRequest("", true, "Origin: http://evil.example\r\n"), 403},
  };
  for (const Hostile& c : cases) {
    // The bad request and the good one after it use separate connections, so the second answer
    // shows that the server as a whole still works.
    const HttpAnswer a = askOnce(port(), c.bytes);
    EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body;
    const HttpAnswer ok = askOnce(port(), appInitRequest(""));
    EXPECT_EQ(ok.status, 200) << "after " << c.name;
  }
  // The id decodes to x' OR '1'='1. Pasted into a query it would hold for every row and could find
  // somebody's account.
  const HttpAnswer sql = askOnce(port(), form("uuid=x%27+OR+%271%27%3D%271&osInfo=a&sendtime=1&OS=20"));
  EXPECT_EQ(sql.body, R"({"retstatus":-1,"errorstatus":2})") << "the quote is part of an id nobody has";

  // A client that closes its sending side after the request still gets the
  // answer; one that vanishes before it costs nothing.
  Connection halfClosed(port());
  ASSERT_TRUE(halfClosed.send(appInitRequest("")));
  halfClosed.finishSending();
  EXPECT_EQ(halfClosed.read().status, 200);
  {
    // Leaving this block closes the connection with the answer unread.
    Connection gone(port());
    ASSERT_TRUE(gone.send(appInitRequest("")));
  }
  EXPECT_EQ(askOnce(port(), appInitRequest("")).status, 200);

  // This origin equals the --allow-origin value given at the start, while the AnotherOrigin case
  // above got 403. Vary tells caches that the answer depends on the origin.
  const HttpAnswer allowed = askOnce(port(), appInitRequest("", true, "Origin: http://127.0.0.1:8080\r\n"));
  EXPECT_EQ(allowed.status, 200);
  EXPECT_EQ(allowed.headers.at("access-control-allow-origin"), "http://127.0.0.1:8080");
  EXPECT_EQ(allowed.headers.at("vary"), "Origin");
}

TEST_F(ServerProgram, IdleAndSlowConnectionsHoldUpNoOne) {
  // Idle connections may wait a minute; one begun and left unfinished gets
  // 408 after 400 ms.
  start({"--idle-timeout-ms", "60000", "--request-timeout-ms", "400", "--workers", "2"});
  ASSERT_TRUE(server->started());
  std::vector<Connection> idle;
  for (int i = 0; i < 1000; ++i) {
    // The vector moves its connections as it grows; they stay open because the move constructor
    // hands over the descriptor.
    idle.emplace_back(port());
    ASSERT_TRUE(idle.back().open()) << i;
  }
  Connection slow(port());
  // The bytes stop inside a header name, so the head is never complete and the 400 ms request
  // time-out applies, not the idle minute.
  ASSERT_TRUE(slow.send("POST /brivo/app_init.php HTTP/1.1\r\nHo"));  // and nothing more

  // A real request is answered while all of them stay open (before, the
  // idle ones held every worker until their time-out).
  const auto start = std::chrono::steady_clock::now();
  const HttpAnswer a = askOnce(port(), appInitRequest(""), 20s);
  EXPECT_EQ(a.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

  // The answer is read first, since closedByServer() would otherwise take its first byte and
  // return false.
  const HttpAnswer late = slow.read();
  EXPECT_EQ(late.status, 408) << "the slow request is cut off";
  EXPECT_TRUE(slow.closedByServer());

  const HttpAnswer metrics = askOnce(port(), "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
  // 1001 is the thousand idle connections and the one asking; the slow one has been closed by now.
  EXPECT_NE(metrics.body.find("registration_open_connections 1001\n"), std::string::npos) << metrics.body;
}

TEST_F(ServerProgram, NewRegistrationsArePerAddressLimitedAndReturningDevicesNot) {
  start({"--new-per-minute", "3"});
  ASSERT_TRUE(server->started());
  std::string id;
  for (int i = 0; i < 3; ++i) {
    const HttpAnswer a = askOnce(port(), appInitRequest(""));
    ASSERT_EQ(a.status, 200);
    id = member(a, "uuid");
  }
  const HttpAnswer limited = askOnce(port(), appInitRequest(""));
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body, R"({"retstatus":-1,"errorstatus":4})");
  EXPECT_EQ(askOnce(port(), appInitRequest(id)).status, 200);
}

TEST_F(ServerProgram, SigtermAnswersTheRequestInFlightThenStops) {
  start({"--idle-timeout-ms", "60000"});
  ASSERT_TRUE(server->started());
  // This takes account 1, so the registration held up below must become account 2.
  ASSERT_EQ(askOnce(port(), appInitRequest("")).status, 200);
  // A writer of our own holds the database: the next registration waits.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("devices.db").c_str(), &db), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first write,
  // and the registration could slip through.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Connection inFlight(port(), 30s);
  ASSERT_TRUE(inFlight.send(appInitRequest("")));
  Connection idle(port(), 30s);
  for (int i = 0; i < 2000; ++i) {  // until the server holds it (and the asking request)
    // The count of 2 is the waiting registration and this metrics request. Signalling earlier
    // could stop the server before it had read the registration, which would then not be in
    // flight.
    const HttpAnswer m = askOnce(port(), "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
    if (m.body.find("registration_requests_in_progress 2\n") != std::string::npos) break;
  }
  ASSERT_TRUE(server->process().signal(SIGTERM));
  // This is checked while the database is still locked, so the idle connection must close without
  // waiting for the request in flight.
  EXPECT_TRUE(idle.closedByServer()) << "a connection without a request closes at once";
  // Releasing the lock only after the signal makes the registration finish during the stop and not
  // before it.
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const HttpAnswer a = inFlight.read();
  EXPECT_EQ(a.status, 200) << a.body;
  EXPECT_EQ(member(a, "accountID"), "2");
  EXPECT_EQ(server->process().wait(20s), 0);
  EXPECT_NE(server->log().find("pelloria-registration-server: stopped"), std::string::npos);
  EXPECT_FALSE(Connection(port()).open()) << "nothing listens any more";
}

TEST_F(ServerProgram, AFullDiskGivesClear503sAndLosesNothingAnswered) {
  {
    // The limit is 262144 bytes for a file. The block ends before the later start(), so that the
    // second server can grow the database again.
    pel::test::FileSizeLimit full(256 * 1024);  // the server inherits it
    // Up to 5000 registrations come from one address and a 429 would fail the loop below, so the
    // limit on new ones is set to 0.
    start({"--new-per-minute", "0"});
  }
  ASSERT_TRUE(server->started());
  std::map<std::string, std::string> answered;
  int refused = 0;
  // The loop ends at the first 503. Only answers of 200 are recorded, as these are the
  // registrations a client was told about; if none is refused in 5000 tries, the assertion after
  // the loop fails.
  for (int i = 0; i < 5000 && refused == 0; ++i) {
    const HttpAnswer a = askOnce(port(), appInitRequest(""));
    if (a.status == 200) answered[member(a, "uuid")] = member(a, "accountID");
    else if (a.status == 503) ++refused;
    else FAIL() << a.status << " " << a.body;
  }
  ASSERT_EQ(refused, 1);
  ASSERT_FALSE(answered.empty());
  const HttpAnswer again = askOnce(port(), appInitRequest(""));
  EXPECT_EQ(again.status, 503) << "still full, still answering";
  EXPECT_EQ(again.body, R"({"retstatus":-1,"errorstatus":3})");
  EXPECT_EQ(stop(), 0);
  EXPECT_NE(server->log().find("503 "), std::string::npos);
  // Running into the size limit can surface in SQLite as either of these errors, depending on
  // which write fails.
  EXPECT_TRUE(server->log().find("cannot add a device: disk I/O error (") != std::string::npos ||
              server->log().find("cannot add a device: database or disk is full") != std::string::npos)
      << server->log();

  // With room again: everything answered is there under its id, once.
  start();
  ASSERT_TRUE(server->started());
  // This server runs with its default limit on new registrations, which does not count known ids,
  // so the number of devices does not matter.
  for (const auto& [id, account] : answered) {
    const HttpAnswer a = askOnce(port(), appInitRequest(id));
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(member(a, "accountID"), account);
  }
  EXPECT_EQ(stop(), 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("devices.db").c_str(), &db), SQLITE_OK);
  std::string integrity, rows;
  // The callback copies the first column of the row. If the query fails, the string stays empty
  // and the comparison with "ok" fails too.
  sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** v, char**) {
    *static_cast<std::string*>(out) = v[0];
    return 0;
  }, &integrity, nullptr);
  sqlite3_exec(db, "SELECT COUNT(*) FROM devices", [](void* out, int, char** v, char**) {
    *static_cast<std::string*>(out) = v[0];
    return 0;
  }, &rows, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(integrity, "ok");
  // Equal counts mean that no answered registration was lost and that the refused ones left no row
  // behind.
  EXPECT_EQ(rows, std::to_string(answered.size()));
}

TEST_F(ServerProgram, AReadOnlyDatabaseGivesClear503s) {
  // Root writes whatever a file's rights say: the server then runs as an
  // account of its own, from a copy in the test's folder (the build's
  // folders may be closed to it).
  std::string user, program;
  if (::geteuid() == 0) {
    user = "nobody";
    const passwd* pw = getpwnam(user.c_str());
    ASSERT_TRUE(pw);
    // The account needs the folder itself, because SQLite creates the database and its journal
    // files there.
    ASSERT_EQ(::chown(dir.path().c_str(), pw->pw_uid, pw->pw_gid), 0);
    program = dir.file("server-program");
    std::filesystem::copy_file(serverProgram(), program);
    std::filesystem::permissions(program, std::filesystem::perms(0755));
  }
  // When the test is not root both strings are empty, and the harness runs the built program as
  // the current user.
  start({}, user, program);
  ASSERT_TRUE(server->started()) << server->log();
  const HttpAnswer first = askOnce(port(), appInitRequest(""));
  ASSERT_EQ(first.status, 200);
  ASSERT_EQ(stop(), 0);
  // The mode changes only after the stop: rights are checked when a file is opened, so a running
  // server would keep its writable descriptor.
  ASSERT_EQ(::chmod(dir.file("devices.db").c_str(), 0400), 0);

  start({}, user, program);
  // A read-only database does not prevent the start; the failure shows in each registration
  // request.
  ASSERT_TRUE(server->started()) << server->log();
  const HttpAnswer fresh = askOnce(port(), appInitRequest(""));
  EXPECT_EQ(fresh.status, 503);
  EXPECT_EQ(fresh.body, R"({"retstatus":-1,"errorstatus":3})");
  // A device already stored gets 503 as well, although it would add no new row.
  EXPECT_EQ(askOnce(port(), appInitRequest(member(first, "uuid"))).status, 503);
  EXPECT_EQ(stop(), 0);
  EXPECT_NE(server->log().find("readonly database"), std::string::npos) << server->log();
}

TEST_F(ServerProgram, BadCommandLinesAndUnusableDatabasesEndWithTheirCodes) {
  const std::string log = dir.file("out.log");
  // Exit code 2 stands for a bad command line, here a port above 65535 and an unknown option. Code
  // 1 stands for a database that cannot be opened or reached.
  EXPECT_EQ(pel::test::runProgram({serverProgram(), "--port", "70000"}, log), 2);
  EXPECT_EQ(pel::test::runProgram({serverProgram(), "--bogus"}, log), 2);
  EXPECT_EQ(pel::test::runProgram({serverProgram(), "--port", "0", "--db", dir.file("no/folder/x.db")}, log), 1);
  // Port 1 is expected to have no database behind it, and connect_timeout bounds the wait if the
  // connection is not refused at once.
  EXPECT_EQ(pel::test::runProgram({serverProgram(), "--port", "0", "--postgres",
                                   "host=127.0.0.1 port=1 dbname=x password=hunter2 connect_timeout=2"},
                                  log),
            1);
  EXPECT_EQ(pel::test::readText(log).find("hunter2"), std::string::npos) << "no password in the output";
}

}  // namespace
}  // namespace registration::test
