// The registration server's store of devices, behind one interface with two
// implementations: an SQLite file (the embedded default) and a PostgreSQL
// database that several server processes may share.
//
// One table, devices: the account number (assigned by the database, in
// order, never by a process's own counter), the device id (unique), the
// operating system text and "OS" value of the latest request, and the
// server's times (Unix seconds) of the first and the latest request. A
// version table records which schema the database has; opening a store
// creates or migrates it (several processes opening one database at once
// take turns) and refuses a database of a newer schema than this server's.
//
// Every statement binds its values as parameters; nothing from a request
// becomes SQL text. Each operation returns false (with `problem()` saying
// why, without any value of a request) when the database fails; a missing
// device is not a failure. create() is idempotent on the id: a request
// retried after a lost answer gets the account the first one made, never a
// second. A store is used by one thread at a time; give each worker its own
// (openDeviceStore again), which all share the same database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace registration {

struct Device {
  std::string uuid;
  std::int64_t accountId = 0;
};

struct DeviceReport {
  std::string osInfo;
  std::string os;
  std::int64_t now = 0;  // the server's clock
};

// The schema version this server creates and understands.
inline constexpr int kSchemaVersion = 1;

class DeviceStore {
 public:
  virtual ~DeviceStore() = default;

  // The device with this id, or nullopt in `found` when there is none.
  virtual bool find(const std::string& uuid, std::optional<Device>& found) = 0;
  // Adds a device with this id, or gives the account already made for it;
  // `created` gets its account number.
  virtual bool create(const std::string& uuid, const DeviceReport& report, Device& created) = 0;
  // Records a later request of a known device.
  virtual bool touch(const Device& device, const DeviceReport& report) = 0;
  // Number of devices.
  virtual bool count(std::int64_t& devices) = 0;
  // Whether the database answers now (reconnecting when it can).
  virtual bool ping() = 0;

  const std::string& problem() const { return problem_; }

 protected:
  std::string problem_;
};

// Where the devices are: an SQLite file, or a PostgreSQL connection string
// (libpq's "host=… dbname=…" or a postgresql:// address) when one is given.
struct StoreSetting {
  std::string sqliteFile = "registration.db";
  std::string postgres;  // "" for SQLite
};

// Opens (and creates or migrates) the store; nullptr with `problem` set when
// the database cannot be used. The problem text never holds a password.
std::unique_ptr<DeviceStore> openDeviceStore(const StoreSetting& setting, std::string& problem);

// A short description for the server's own output ("SQLite file F" or
// "PostgreSQL database D on H"), without a password.
std::string describeStore(const StoreSetting& setting);

}  // namespace registration
