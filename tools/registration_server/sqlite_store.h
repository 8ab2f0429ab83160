// The device store in an SQLite file (device_store.h). The file is created
// readable and writable by its owner only (0600), in write-ahead mode so that
// readers never wait for a writer; writers of several connections wait for
// each other up to a few seconds. A read-only or full file fails each write
// with a problem that says so.
#pragma once

#include <memory>
#include <string>

#include "device_store.h"

namespace registration {

std::unique_ptr<DeviceStore> openSqliteStore(const std::string& path, std::string& problem);

}  // namespace registration
