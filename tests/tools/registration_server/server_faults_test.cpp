// Several server processes on one port and one PostgreSQL database (a
// private server the test starts), under a small load of the app's
// requests, through faults: a process killed with SIGKILL, PostgreSQL
// restarted, the database turned read-only. Throughout, every registration
// answered with an account is in the database exactly once, under the id it
// was answered with, and no account is answered twice.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "device_store.h"
#include "server_harness.h"
#include "support/postgres_server.h"

namespace registration::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The app's requests from a few threads, each on a kept-alive connection
// that it opens again when it breaks: three first installs to one returning
// device. Bounded in count; stops when asked.
class Load {
 public:
  Load(int port, int threads, int maxEach) {
    for (int t = 0; t < threads; ++t) threads_.emplace_back([=, this] { run(port, maxEach); });
  }
  ~Load() { stop(); }
  void stop() {
    stop_ = true;
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }
  // Waits until `more` further registrations are answered (false after 60 s).
  bool waitForMore(std::size_t more) {
    const std::size_t target = answeredCount() + more;
    const auto deadline = Clock::now() + 60s;
    while (answeredCount() < target && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    return answeredCount() >= target;
  }
  std::size_t answeredCount() const {
    std::lock_guard lock(mutex_);
    return answered_.size();
  }
  std::map<std::string, std::string> answered() const {
    std::lock_guard lock(mutex_);
    return answered_;
  }
  std::multiset<std::string> accounts() const {
    std::lock_guard lock(mutex_);
    return accounts_;
  }
  std::map<int, int> statuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
  }

 private:
  void run(int port, int maxEach) {
    std::vector<std::string> mine;
    std::unique_ptr<Connection> c;
    for (int i = 0; i < maxEach && !stop_; ++i) {
      if (!c || !c->open()) c = std::make_unique<Connection>(port, 5s);
      const bool returning = i % 4 == 3 && !mine.empty();
      const std::string sent = returning ? mine[static_cast<std::size_t>(i) % mine.size()] : "";
      HttpAnswer a;
      if (c->send(appInitRequest(sent))) a = c->read();
      std::lock_guard lock(mutex_);
      ++statuses_[a.status];
      if (a.status == 0) {
        c.reset();
        continue;
      }
      if (a.status == 200 && !returning) {
        const std::string id = member(a, "uuid"), account = member(a, "accountID");
        answered_[id] = account;
        accounts_.insert(account);
        mine.push_back(id);
      }
      if (a.headers.count("connection")) c.reset();
    }
  }
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answered_;  // id -> account
  std::multiset<std::string> accounts_;
  std::map<int, int> statuses_;
  std::vector<std::thread> threads_;
};

class SharedDatabase : public testing::Test {
 protected:
  void SetUp() override {
    pel::test::PostgresServer& pg = pel::test::sharedPostgres();
    if (!pg.available()) GTEST_SKIP() << pg.skipReason();
    ASSERT_TRUE(pg.ok()) << pg.problem();
    database = pg.freshDatabase();
    ASSERT_FALSE(database.empty());
  }
  // A server process on `port` (0: a free one) that lets others share it.
  ServerProcess& startProcess(int port) {
    const std::string log = dir.file("server-" + std::to_string(processes.size()) + ".log");
    processes.push_back(std::make_unique<ServerProcess>(
        std::vector<std::string>{"--postgres", database, "--reuse-port", "--port", std::to_string(port),
                                 "--new-per-minute", "0", "--workers", "3"},
        log));
    EXPECT_TRUE(processes.back()->started()) << processes.back()->log();
    return *processes.back();
  }
  // Every answered registration in the database under its id, with its account.
  void expectEachStoredOnce(const Load& load) {
    std::string problem;
    auto store = openDeviceStore({"", database}, problem);
    ASSERT_TRUE(store) << problem;
    const auto answered = load.answered();
    for (const auto& [id, account] : answered) {
      std::optional<Device> found;
      ASSERT_TRUE(store->find(id, found)) << store->problem();
      ASSERT_TRUE(found) << "answered but not stored: account " << account;
      EXPECT_EQ(std::to_string(found->accountId), account);
    }
    const auto accounts = load.accounts();
    EXPECT_EQ(std::set<std::string>(accounts.begin(), accounts.end()).size(), accounts.size())
        << "an account was answered twice";
    std::int64_t rows = 0;
    ASSERT_TRUE(store->count(rows));
    EXPECT_GE(rows, static_cast<std::int64_t>(answered.size()));
  }
  // Waits until a new registration gets `status` (false after 30 s).
  bool waitForStatus(int port, int status) {
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline) {
      if (askOnce(port, appInitRequest("", false), 5s).status == status) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  std::string database;
  pel::test::TempFolder dir;
  std::vector<std::unique_ptr<ServerProcess>> processes;
};

TEST_F(SharedDatabase, ProcessesOnOnePortGiveEachInstallItsOwnAccount) {
  const int port = startProcess(0).port();
  ASSERT_GT(port, 0);
  startProcess(port);
  startProcess(port);
  std::vector<std::thread> clients;
  std::mutex mutex;
  std::vector<std::string> accounts;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    clients.emplace_back([&] {
      for (int i = 0; i < 60; ++i) {  // a connection each, so the kernel spreads them
        const HttpAnswer a = askOnce(port, appInitRequest("", false));
        if (a.status != 200) ++failures;
        std::lock_guard lock(mutex);
        accounts.push_back(member(a, "accountID"));
      }
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(std::set<std::string>(accounts.begin(), accounts.end()).size(), 240u);
  EXPECT_EQ(pel::test::sharedPostgres().scalar(database.substr(database.rfind('=') + 1),
                                               "SELECT COUNT(*) FROM devices"),
            "240");
  const std::regex answered(R"( POST /brivo/app_init\.php 200 )");
  for (auto& p : processes)
    EXPECT_TRUE(std::regex_search(p->log(), answered)) << "a process that answered nothing";
}

TEST_F(SharedDatabase, EveryAnsweredRegistrationIsStoredOnceThroughFaults) {
  pel::test::PostgresServer& pg = pel::test::sharedPostgres();
  const int port = startProcess(0).port();
  ASSERT_GT(port, 0);
  ServerProcess& doomed = startProcess(port);
  startProcess(port);
  Load load(port, 4, 5000);
  ASSERT_TRUE(load.waitForMore(100));

  // A process killed outright: the others go on answering.
  ASSERT_TRUE(doomed.process().signal(SIGKILL));
  doomed.process().wait(10s);
  ASSERT_TRUE(load.waitForMore(100));

  // PostgreSQL away: clear 503s, never an id; back: answers again, with no
  // restart of the servers.
  ASSERT_TRUE(pg.stop());
  EXPECT_EQ(askOnce(port, appInitRequest("", false)).status, 503);
  const HttpAnswer health = askOnce(port, "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(health.status, 503);
  ASSERT_TRUE(pg.start()) << pg.problem();
  ASSERT_TRUE(waitForStatus(port, 200));
  ASSERT_TRUE(load.waitForMore(100));

  // The database read-only: 503s again, until it takes writes once more.
  bool ok = false;
  pg.scalar("postgres", "ALTER SYSTEM SET default_transaction_read_only = on", &ok);
  ASSERT_TRUE(ok);
  pg.scalar("postgres", "SELECT pg_reload_conf()");
  EXPECT_TRUE(waitForStatus(port, 503));
  pg.scalar("postgres", "ALTER DATABASE postgres SET default_transaction_read_only = off");
  pg.scalar("postgres", "ALTER SYSTEM RESET default_transaction_read_only", &ok);
  ASSERT_TRUE(ok);
  pg.scalar("postgres", "SELECT pg_reload_conf()");
  ASSERT_TRUE(waitForStatus(port, 200));
  ASSERT_TRUE(load.waitForMore(50));
  load.stop();

  const auto statuses = load.statuses();
  for (const auto& [status, count] : statuses)
    EXPECT_TRUE(status == 200 || status == 503 || status == 0) << count << " answers of " << status;
  std::string summary;
  for (const auto& [status, count] : statuses) summary += " " + std::to_string(status) + ":" + std::to_string(count);
  RecordProperty("statuses", summary);
  std::printf("answers by status:%s; %zu registrations answered\n", summary.c_str(), load.answeredCount());
  expectEachStoredOnce(load);
}

}  // namespace
}  // namespace registration::test
