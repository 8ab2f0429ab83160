// The app against the reference registration server, both real programs:
// two headless runs of the app on one data folder register the install once
// and keep its id; the server's command line takes only a real origin to
// allow for pages of the browser build.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/process.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "support/temp_folder.h"

namespace pel::test {
namespace {

using std::chrono::seconds;

int linesWith(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const auto& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

TEST(RegistrationRun, TwoHeadlessRunsRegisterOnceAndKeepTheId) {
  TempFolder dir;
  Process server({PELLORIA_REGISTRATION_SERVER, "--port", "0", "--db", dir.file("devices.db")}, {}, dir.path());
  ASSERT_TRUE(server.started());
  // The server names its base address once it listens.
  std::string base;
  ASSERT_TRUE(pollUntil(
      [&] {
        std::string out;
        if (!files::readText(server.outFile(), out)) return false;
        const auto at = out.find("listening on ");
        if (at == std::string::npos) return false;
        const auto start = at + 13, end = out.find(' ', start);
        base = out.substr(start, end - start);
        return true;
      },
      seconds(10)))
      << server.wait(seconds(1)).err;
  ASSERT_TRUE(base.starts_with("http://127.0.0.1:") && base.ends_with("/brivo/")) << base;

  const std::string data = dir.file("data");
  ASSERT_TRUE(files::createFolder(data));
  ASSERT_TRUE(files::writeText(data + "/config.json", R"({"registrationServer": ")" + base + R"("})"));

  std::string firstId;
  for (int run = 1; run <= 2; ++run) {
    const Finished app =
        runProgram({PELLORIA_BINARY, "--headless", "--frames", "240", "--data-dir", data}, {}, dir.path());
    ASSERT_FALSE(app.timedOut);
    ASSERT_EQ(app.exitCode, 0) << app.err;
    EXPECT_EQ(linesWith(app.errLines(), "registration: ended with"), 1) << app.err;
    EXPECT_EQ(linesWith(app.errLines(), "registration: ended with (1, 0)"), 1) << app.err;

    Preferences stored(data + "/preferences.json");
    ASSERT_TRUE(stored.load());
    const std::string id = stored.getString("var_01_UUID");
    EXPECT_EQ(stored.getInt("strInitNet"), 1) << "run " << run;
    EXPECT_EQ(id.size(), 36u) << id;
    if (run == 1) firstId = id;
    else EXPECT_EQ(id, firstId) << "the second run changed the device id";
  }

  server.signal(SIGTERM);
  const Finished stopped = server.wait(seconds(10));
  EXPECT_EQ(stopped.exitCode, 0) << stopped.err;
  EXPECT_EQ(linesWith({stopped.out}, "registered account 1"), 1) << stopped.out;
  EXPECT_NE(stopped.out.find("account checked in: 1"), std::string::npos) << stopped.out;
  EXPECT_EQ(stopped.out.find(firstId), std::string::npos) << "the server logs no device ids";
}

// The origin whose pages may read the answers is a scheme, a host and a port
// and nothing more; anything else stops the server before it listens.
TEST(RegistrationRun, TheServerTakesOnlyAnOriginToAllow) {
  TempFolder dir;
  for (const char* notAnOrigin : {"127.0.0.1:8080", "http://127.0.0.1:8080/", "http://", "*", "ftp://127.0.0.1"}) {
    SCOPED_TRACE(notAnOrigin);
    const Finished server = runProgram(
        {PELLORIA_REGISTRATION_SERVER, "--port", "0", "--db", dir.file("devices.db"), "--allow-origin", notAnOrigin}, {},
        dir.path(), seconds(10));
    EXPECT_EQ(server.exitCode, 2);
    EXPECT_EQ(linesWith(server.errLines(), "--allow-origin needs an origin"), 1) << server.err;
    EXPECT_EQ(server.out.find("listening"), std::string::npos) << server.out;
  }
}

}  // namespace
}  // namespace pel::test
