// The device store in a PostgreSQL database (device_store.h), through libpq.
// One connection per store; a connection that broke (the database restarted
// or went away) is made again at the next operation, and an operation that
// failed on a broken connection is tried once more on the new one (each is
// idempotent). While the database is away every operation fails at once.
#pragma once

#include <memory>
#include <string>

#include "device_store.h"

namespace registration {

std::unique_ptr<DeviceStore> openPostgresStore(const std::string& connection, std::string& problem);

}  // namespace registration
