// A private PostgreSQL server for tests, from Debian's postgresql package:
// a fresh cluster (initdb) in a temporary folder, listening on 127.0.0.1 on
// a free port with its socket in that folder, run as the test's child
// (it dies with the test). PostgreSQL refuses to run as root: a test run as
// root runs it as the package's "postgres" user (or "nobody").
//
// available() is false, with skipReason(), only where the package is not
// installed; ok() is false, with problem(), when it is installed and could
// not start. stop() and start() restart it on the same port and data.
// sharedPostgres() is one server for the whole test program.
#pragma once

#include <memory>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace pel::test {

class PostgresServer {
 public:
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool available() const { return !binDir_.empty(); }
  const std::string& skipReason() const { return skipReason_; }
  bool ok() const { return running_; }
  const std::string& problem() const { return problem_; }

  // A libpq connection string for `database`.
  std::string connection(const std::string& database = "postgres") const;
  // A new, empty database; its connection string ("" on failure).
  std::string freshDatabase();
  // Runs one statement; its first value as text, "" when it has none or
  // fails (`ok` says which).
  std::string scalar(const std::string& database, const std::string& sql, bool* ok = nullptr) const;

  // A fast shutdown (the clients are cut off) and a start on the same port.
  bool stop();
  bool start();

 private:
  bool waitReady();
  TempFolder dir_;
  std::string binDir_;
  std::string user_;
  std::string skipReason_;
  std::string problem_;
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
  ChildProcess postgres_;
};

PostgresServer& sharedPostgres();

}  // namespace pel::test
