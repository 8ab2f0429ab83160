// The reference registration server's store of devices, in an SQLite file.
//
// One table, devices: the account number (assigned in order from 1), the
// device id (unique), the operating system text and "OS" value of the latest
// request, and the server's times (Unix seconds) of the first and the latest
// request. Every statement binds its values as parameters; nothing from a
// request becomes SQL text. Each operation returns false (with `problem()`
// saying why) when SQLite fails; a missing device is not a failure.
// Not thread-safe: the server serialises calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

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

class DeviceStore {
 public:
  DeviceStore() = default;
  ~DeviceStore();
  DeviceStore(const DeviceStore&) = delete;
  DeviceStore& operator=(const DeviceStore&) = delete;

  // Opens the file, creating it and its table when missing.
  bool open(const std::string& path);
  // The device with this id, or nullopt in `found` when there is none.
  bool find(const std::string& uuid, std::optional<Device>& found);
  // Adds a device with a new id; `created` gets its account number.
  bool create(const std::string& uuid, const DeviceReport& report, Device& created);
  // Records a later request of a known device.
  bool touch(const Device& device, const DeviceReport& report);
  // Number of devices.
  bool count(std::int64_t& devices);

  const std::string& problem() const { return problem_; }

 private:
  bool fail(const std::string& what);
  sqlite3* db_ = nullptr;
  std::string problem_;
};

}  // namespace registration
