#include "sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <string>

namespace registration {
namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  bool bind(int index, const std::string& text) {
    return ok() && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                       SQLITE_OK;
  }
  bool bind(int index, std::int64_t value) { return ok() && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return ok() ? sqlite3_step(stmt_) : rc_; }
  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// Each step from one schema version to the next; step i makes version i + 1.
const char* const kMigrations[] = {
    "CREATE TABLE IF NOT EXISTS devices ("
    " account_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " uuid TEXT NOT NULL UNIQUE,"
    " os_info TEXT NOT NULL,"
    " os TEXT NOT NULL,"
    " first_seen INTEGER NOT NULL,"
    " last_seen INTEGER NOT NULL)",
};
static_assert(std::size(kMigrations) == kSchemaVersion);

class SqliteStore final : public DeviceStore {
 public:
  ~SqliteStore() override { sqlite3_close(db_); }

  bool open(const std::string& path) {
    // Created by us for our owner alone; SQLite gives its journal files the
    // same rights.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      return fail("cannot open " + path);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return migrate(path);
  }

  bool find(const std::string& uuid, std::optional<Device>& found) override {
    found.reset();
    Statement s(db_, "SELECT account_id FROM devices WHERE uuid = ?1");
    if (!s.bind(1, uuid)) return fail("cannot look up a device");
    const int rc = s.step();
    if (rc == SQLITE_ROW) found = Device{uuid, s.integer(0)};
    else if (rc != SQLITE_DONE) return fail("cannot look up a device");
    return true;
  }

  bool create(const std::string& uuid, const DeviceReport& report, Device& created) override {
    // On a known id (a retried request) the row stays as it is and gives its
    // account.
    Statement s(db_,
                "INSERT INTO devices (uuid, os_info, os, first_seen, last_seen) VALUES (?1, ?2, ?3, ?4, ?4)"
                " ON CONFLICT (uuid) DO UPDATE SET last_seen = last_seen RETURNING account_id");
    if (!s.bind(1, uuid) || !s.bind(2, report.osInfo) || !s.bind(3, report.os) || !s.bind(4, report.now) ||
        s.step() != SQLITE_ROW)
      return fail("cannot add a device");
    const std::int64_t account = s.integer(0);
    // The row comes before the commit: only the statement's end says that
    // the device is stored (a full disk fails here).
    if (s.step() != SQLITE_DONE) return fail("cannot add a device");
    created = Device{uuid, account};
    return true;
  }

  bool touch(const Device& device, const DeviceReport& report) override {
    Statement s(db_, "UPDATE devices SET os_info = ?2, os = ?3, last_seen = ?4 WHERE account_id = ?1");
    if (!s.bind(1, device.accountId) || !s.bind(2, report.osInfo) || !s.bind(3, report.os) ||
        !s.bind(4, report.now) || s.step() != SQLITE_DONE)
      return fail("cannot update a device");
    return true;
  }

  bool count(std::int64_t& devices) override {
    Statement s(db_, "SELECT COUNT(*) FROM devices");
    if (s.step() != SQLITE_ROW) return fail("cannot count devices");
    devices = s.integer(0);
    return true;
  }

  bool ping() override {
    Statement s(db_, "SELECT 1 FROM devices LIMIT 1");
    const int rc = s.step();
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? true : fail("the database does not answer");
  }

 private:
  bool fail(const std::string& what) {
    problem_ = what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
    // The system's reason of an I/O error: a full disk, a file-size limit.
    if (const int error = db_ ? sqlite3_system_errno(db_) : 0; error != 0)
      problem_ += std::string(" (") + std::strerror(error) + ")";
    else if (db_ && sqlite3_extended_errcode(db_) == SQLITE_IOERR_WRITE)
      problem_ += " (a write failed: the disk may be full)";
    return false;
  }

  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // The schema version on file, 0 for a new file; -1 when it cannot be read.
  int schemaVersion() {
    Statement read(db_, "SELECT version FROM schema_version");
    const int rc = read.step();
    if (rc == SQLITE_ROW) return static_cast<int>(read.integer(0));
    return rc == SQLITE_DONE || !read.ok() ? 0 : -1;
  }

  // Brings the schema to kSchemaVersion in one transaction that other
  // connections wait for. A file already at it is only read (so a read-only
  // file opens, and fails each write).
  bool migrate(const std::string& path) {
    if (schemaVersion() == kSchemaVersion) return true;
    if (!exec("BEGIN IMMEDIATE")) return fail("cannot set up " + path);
    bool newer = false;
    const bool done = [&] {
      if (!exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) return false;
      int version = schemaVersion();
      if (version < 0) return false;
      if (version > kSchemaVersion) {
        newer = true;
        problem_ = path + " has schema version " + std::to_string(version) + ", newer than this server's " +
                   std::to_string(kSchemaVersion);
        return false;
      }
      for (; version < kSchemaVersion; ++version)
        if (!exec(kMigrations[version])) return false;
      if (!exec("DELETE FROM schema_version")) return false;
      Statement write(db_, "INSERT INTO schema_version (version) VALUES (?1)");
      return write.bind(1, std::int64_t{kSchemaVersion}) && write.step() == SQLITE_DONE;
    }();
    if (!done) {
      if (!newer) fail("cannot set up " + path);
      exec("ROLLBACK");
      return false;
    }
    return exec("COMMIT") ? true : fail("cannot set up " + path);
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<DeviceStore> openSqliteStore(const std::string& path, std::string& problem) {
  auto store = std::make_unique<SqliteStore>();
  if (!store->open(path)) {
    problem = store->problem();
    return nullptr;
  }
  return store;
}

}  // namespace registration
