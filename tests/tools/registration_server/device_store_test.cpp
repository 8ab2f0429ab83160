// One table of cases for every device store: an SQLite file in a temporary
// folder, and a database on a private PostgreSQL server that the test
// starts (skipped, with a line saying so, where PostgreSQL is not installed).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "device_store.h"
#include "support/loopback_server.h"
#include "support/postgres_server.h"
#include "support/temp_folder.h"

namespace registration {
namespace {

// Runs one set of cases against both kinds of device store, so that SQLite and PostgreSQL have to
// behave alike. Kind is the test parameter: the fixture turns it into a StoreSetting for a new
// database, open() makes a store from that setting, and raw() reaches the same database without
// the store. Stores opened within one test share its setting, which is how the cases check
// reopening, schema refusal and concurrent use.
enum class Kind { Sqlite, Postgres };

class StoreContract : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Postgres) {
      pel::test::PostgresServer& pg = pel::test::sharedPostgres();
      // Skipping in SetUp also keeps the test body from running, so no case meets an empty
      // setting. A server that is installed but did not start is a failure instead.
      if (!pg.available()) GTEST_SKIP() << pg.skipReason();
      ASSERT_TRUE(pg.ok()) << pg.problem();
    }
    setting = freshSetting();
    // A setting with both parts empty names no database, so the test stops here.
    ASSERT_FALSE(setting.sqliteFile.empty() && setting.postgres.empty());
  }

  StoreSetting freshSetting() {
    // The counter gives each call its own file, devices-1.db first, so a second call in one test
    // would not reopen the first database.
    if (GetParam() == Kind::Sqlite) return {dir.file("devices-" + std::to_string(++made) + ".db"), ""};
    return {"", pel::test::sharedPostgres().freshDatabase()};
  }

  std::unique_ptr<DeviceStore> open() {
    std::string problem;
    auto store = openDeviceStore(setting, problem);
    EXPECT_TRUE(store) << problem;
    return store;
  }

  // Runs SQL on the database past the store.
  bool raw(const std::string& sql) {
    if (GetParam() == Kind::Postgres) {
      bool ok = false;
      // The setting is a connection string of key=value pairs, and the text after the last '=' is
      // taken as the database name: "host=h dbname=x" gives "x". This holds only while dbname
      // comes last and its value has no '='.
      const std::string database = setting.postgres.substr(setting.postgres.rfind('=') + 1);
      pel::test::sharedPostgres().scalar(database, sql, &ok);
      return ok;
    }
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(setting.sqliteFile.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite can hand back a handle even when opening fails, so the close runs on both paths;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return ok;
  }

  // Declared first, so it is destroyed last among the members. The stores are locals of the test
  // bodies and are closed before the folder is removed.
  pel::test::TempFolder dir;
  StoreSetting setting;
  int made = 0;
};

const DeviceReport kReport{"Test OS 1.0", "20", 1700000000};

TEST_P(StoreContract, NewDevicesGetAccountsInOrderAndAreFoundAgain) {
  auto store = open();
  ASSERT_TRUE(store);
  Device a, b;
  ASSERT_TRUE(store->create("id-a", kReport, a)) << store->problem();
  ASSERT_TRUE(store->create("id-b", kReport, b)) << store->problem();
  EXPECT_EQ(a.accountId, 1);
  EXPECT_EQ(b.accountId, 2);
  std::optional<Device> found;
  ASSERT_TRUE(store->find("id-b", found));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->accountId, 2);
  // The return value tells whether the lookup worked, and the optional whether a device was there.
  // `found` still holds id-b at this point, so the next check also proves that a miss clears it.
  ASSERT_TRUE(store->find("id-none", found)) << "a missing device is no failure";
  EXPECT_FALSE(found);
  EXPECT_TRUE(store->touch(*std::optional<Device>(a), {"Test OS 2.0", "20", 1700000100}));
  std::int64_t devices = 0;
  ASSERT_TRUE(store->count(devices));
  EXPECT_EQ(devices, 2);
  EXPECT_TRUE(store->ping());
}

TEST_P(StoreContract, ARetriedRegistrationGetsTheSameAccount) {
  auto store = open();
  ASSERT_TRUE(store);
  Device first, again, other;
  ASSERT_TRUE(store->create("id-a", kReport, first));
  // The same id with a different report must succeed and give back the first account, as when a
  // client repeats a request whose answer it lost.
  ASSERT_TRUE(store->create("id-a", {"Other OS", "20", 1700000999}, again));
  ASSERT_TRUE(store->create("id-b", kReport, other));
  EXPECT_EQ(again.accountId, first.accountId);
  // Asserts only that the accounts differ, not that this one is 2, so a store may skip a number on
  // the retry.
  EXPECT_NE(other.accountId, first.accountId);
  std::int64_t devices = 0;
  ASSERT_TRUE(store->count(devices));
  EXPECT_EQ(devices, 2);
}

TEST_P(StoreContract, TextIsBoundAsAValueNeverAsSql) {
  auto store = open();
  ASSERT_TRUE(store);
  // Covers quotes, a statement separator with a comment, a backslash, multi-byte text, the
  // placeholder spellings of PostgreSQL ($1) and SQLite (?1), and a 256-byte id. Each text is also
  // sent as two of the report's fields.
  const std::vector<std::string> ids = {"id' OR '1'='1", "x'); DROP TABLE devices; --", "\"quoted\"", "back\\slash",
                                        "Gerät ✓ 😀", "$1", "?1", std::string(256, 'z')};
  std::set<std::int64_t> accounts;
  for (const std::string& id : ids) {
    Device d;
    ASSERT_TRUE(store->create(id, {id, id, 1}, d)) << id << ": " << store->problem();
    accounts.insert(d.accountId);
  }
  EXPECT_EQ(accounts.size(), ids.size());
  for (const std::string& id : ids) {
    std::optional<Device> found;
    ASSERT_TRUE(store->find(id, found));
    EXPECT_TRUE(found) << id;
  }
  std::optional<Device> found;
  // "id" is what the first entry would be cut down to if its quote ended the literal. It was never
  // stored by itself, so it must not match.
  ASSERT_TRUE(store->find("id", found));
  EXPECT_FALSE(found) << "a quote matched more than its own text";
  std::int64_t devices = 0;
  ASSERT_TRUE(store->count(devices));
  EXPECT_EQ(devices, static_cast<std::int64_t>(ids.size()));
}

TEST_P(StoreContract, DevicesAndTheSchemaVersionOutliveTheStore) {
  {
    // The inner block closes this store before the next one opens, so the device has to come from
    // the database and not from memory.
    auto store = open();
    ASSERT_TRUE(store);
    Device d;
    ASSERT_TRUE(store->create("id-a", kReport, d));
  }
  auto reopened = open();
  ASSERT_TRUE(reopened);
  std::optional<Device> found;
  ASSERT_TRUE(reopened->find("id-a", found));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->accountId, 1);
  Device next;
  ASSERT_TRUE(reopened->create("id-b", kReport, next));
  EXPECT_EQ(next.accountId, 2) << "numbers go on where they stopped";
  EXPECT_TRUE(raw("SELECT 1 FROM schema_version WHERE version = " + std::to_string(kSchemaVersion)));
}

TEST_P(StoreContract, ADatabaseOfANewerSchemaIsRefused) {
  // The temporary store creates the schema and is closed at the end of this statement, so the
  // UPDATE below finds a version row and no open store.
  ASSERT_TRUE(open());
  ASSERT_TRUE(raw("UPDATE schema_version SET version = 99"));
  std::string problem;
  EXPECT_FALSE(openDeviceStore(setting, problem));
  EXPECT_NE(problem.find("schema version 99"), std::string::npos) << problem;
}

TEST_P(StoreContract, StoresOpenedTogetherShareOneDatabaseWithoutDuplicateAccounts) {
  constexpr int kStores = 6, kEach = 40;
  std::vector<std::vector<std::int64_t>> accounts(kStores);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Each thread opens its own store and appends only to its own inner vector. The outer vector has
  // its full size beforehand, so no lock is needed; the shared failure count is atomic.
  for (int s = 0; s < kStores; ++s)
    threads.emplace_back([&, s] {
      std::string problem;
      auto store = openDeviceStore(setting, problem);  // each migrates the fresh database at once
      if (!store) {
        ++failures;
        return;
      }
      for (int i = 0; i < kEach; ++i) {
        Device d;
        if (store->create("id-" + std::to_string(s) + "-" + std::to_string(i), kReport, d))
          accounts[static_cast<std::size_t>(s)].push_back(d.accountId);
        else
          ++failures;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  std::set<std::int64_t> all;
  for (const auto& list : accounts) all.insert(list.begin(), list.end());
  // 6 stores times 40 devices make 240 accounts. A number given out twice would collapse in the
  // set and leave fewer.
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kStores * kEach));
  auto store = open();
  ASSERT_TRUE(store);
  std::int64_t devices = 0;
  ASSERT_TRUE(store->count(devices));
  EXPECT_EQ(devices, kStores * kEach);
}

TEST_P(StoreContract, ADatabaseThatCannotBeReachedIsAProblem) {
  // SQLite creates a missing file but not missing folders, and nothing listens on the closed port,
  // so neither setting can be opened.
  StoreSetting unreachable =
      GetParam() == Kind::Sqlite
          ? StoreSetting{dir.file("no/such/folder/devices.db"), ""}
          : StoreSetting{"", "host=127.0.0.1 port=" + std::to_string(pel::test::closedPort()) +
                                 " user=pelloria password=secret-word dbname=x"};
  std::string problem;
  EXPECT_FALSE(openDeviceStore(unreachable, problem));
  EXPECT_NE(problem.find("cannot"), std::string::npos) << problem;
  EXPECT_EQ(problem.find("secret-word"), std::string::npos) << "the password stays out of the message";
  EXPECT_EQ(describeStore(unreachable).find("secret-word"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const auto& info) { return info.param == Kind::Sqlite ? "SQLite" : "PostgreSQL"; });

}  // namespace
}  // namespace registration
