/*
 * Keeps devices in one SQLite table. `open` must succeed before the other operations, each of
 * which prepares a Statement, binds it, steps it once and lets it finalise on return. A failed
 * prepare carries through `bind` and `step`, so callers need no separate check. `fail` reads the
 * connection's message while the Statement still exists, before finalising can affect it.
 */
#include "device_store.h"

#include <sqlite3.h>

namespace registration {
namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  // Finalising a null statement does nothing, so this also suits a failed prepare.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK; }
  bool bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
    // call.
    return ok() && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
                       SQLITE_OK;
  }
  bool bind(int index, std::int64_t value) { return ok() && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return ok() ? sqlite3_step(stmt_) : rc_; }
  // Valid only after `step` returned SQLITE_ROW. Columns count from 0, bind parameters from 1.
  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

}  // namespace

DeviceStore::~DeviceStore() { sqlite3_close(db_); }

bool DeviceStore::fail(const std::string& what) {
  problem_ = what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
  return false;
}

bool DeviceStore::open(const std::string& path) {
  sqlite3_close(db_);
  db_ = nullptr;
  // SQLite usually hands back a connection even when opening fails. It stays in db_ so that `fail`
  // can read its message; the next `open` or the destructor closes it.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK)
    return fail("cannot open " + path);
  // Waits up to two seconds for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db_, 2000);
  // AUTOINCREMENT keeps the number of a deleted row from being given out again. UNIQUE makes a
  // second insert of the same uuid fail.
  const char* schema =
      "CREATE TABLE IF NOT EXISTS devices ("
      " account_id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " uuid TEXT NOT NULL UNIQUE,"
      " os_info TEXT NOT NULL,"
      " os TEXT NOT NULL,"
      " first_seen INTEGER NOT NULL,"
      " last_seen INTEGER NOT NULL)";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot set up " + path);
  return true;
}

bool DeviceStore::find(const std::string& uuid, std::optional<Device>& found) {
  found.reset();
  Statement s(db_, "SELECT account_id FROM devices WHERE uuid = ?1");
  if (!s.bind(1, uuid)) return fail("cannot look up a device");
  const int rc = s.step();
  // The uuid is unique, so one step sees the only possible row.
  if (rc == SQLITE_ROW) found = Device{uuid, s.integer(0)};
  else if (rc != SQLITE_DONE) return fail("cannot look up a device");
  return true;
}

bool DeviceStore::create(const std::string& uuid, const DeviceReport& report, Device& created) {
  // ?4 appears twice, so both times start out equal.
  Statement s(db_,
              "INSERT INTO devices (uuid, os_info, os, first_seen, last_seen) VALUES (?1, ?2, ?3, ?4, ?4)");
  if (!s.bind(1, uuid) || !s.bind(2, report.osInfo) || !s.bind(3, report.os) || !s.bind(4, report.now) ||
      s.step() != SQLITE_DONE)
    return fail("cannot add a device");
  // account_id is an INTEGER PRIMARY KEY and therefore the rowid itself. Read it before any other
  // insert on this connection.
  created = Device{uuid, sqlite3_last_insert_rowid(db_)};
  return true;
}

bool DeviceStore::touch(const Device& device, const DeviceReport& report) {
  // The uuid and first_seen stay as they were. An account number that matches no row changes
  // nothing and still returns true.
  Statement s(db_, "UPDATE devices SET os_info = ?2, os = ?3, last_seen = ?4 WHERE account_id = ?1");
  if (!s.bind(1, device.accountId) || !s.bind(2, report.osInfo) || !s.bind(3, report.os) ||
      !s.bind(4, report.now) || s.step() != SQLITE_DONE)
    return fail("cannot update a device");
  return true;
}

bool DeviceStore::count(std::int64_t& devices) {
  Statement s(db_, "SELECT COUNT(*) FROM devices");
  // COUNT(*) yields a row even for an empty table, so anything but SQLITE_ROW is a failure.
  if (s.step() != SQLITE_ROW) return fail("cannot count devices");
  devices = s.integer(0);
  return true;
}

}  // namespace registration
