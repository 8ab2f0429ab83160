/*
 * Chooses the storage backend from a StoreSetting and words that choice for display. Both
 * functions test the same `postgres` string, which wins over the SQLite file when non-empty, so
 * the description matches the store opened.
 */
#include "device_store.h"

#include <libpq-fe.h>

#include "postgres_store.h"
#include "sqlite_store.h"

namespace registration {

std::unique_ptr<DeviceStore> openDeviceStore(const StoreSetting& setting, std::string& problem) {
  if (!setting.postgres.empty()) return openPostgresStore(setting.postgres, problem);
  return openSqliteStore(setting.sqliteFile, problem);
}

std::string describeStore(const StoreSetting& setting) {
  if (setting.postgres.empty()) return "SQLite file " + setting.sqliteFile;
  std::string database, host, port;
  char* error = nullptr;
  // A malformed string gives null, and the text falls back to "(default)".
  if (PQconninfoOption* options = PQconninfoParse(setting.postgres.c_str(), &error)) {
    for (PQconninfoOption* o = options; o->keyword; ++o) {
      // Options absent from the string have a null value, which std::string cannot be assigned.
      if (!o->val) continue;
      const std::string key = o->keyword;
      if (key == "dbname") database = o->val;
      else if (key == "host") host = o->val;
      else if (key == "port") port = o->val;
    }
    PQconninfoFree(options);
  }
  PQfreemem(error);
  std::string text = "PostgreSQL database " + (database.empty() ? std::string("(default)") : database);
  if (!host.empty()) text += " on " + host;
  if (!port.empty()) text += " port " + port;
  return text;
}

}  // namespace registration
