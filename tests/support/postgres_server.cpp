/*
 * Sets up a throwaway PostgreSQL cluster and runs its server as a child process. The constructor
 * finds the programs, runs initdb, picks a port and calls start(), which launches the server and
 * polls it through waitReady(). An early return leaves running_ false and a text in skipReason_ or
 * problem_. The port and data folder stay the same across stop() and start(), so connection
 * strings remain valid. Queries go through scalar(), which opens a new connection for each call.
 */
#include "support/postgres_server.h"

#include <glob.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "support/loopback_server.h"

namespace pel::test {
namespace {

// The newest installed server's program folder, "" when none is.
std::string findBinDir() {
  // Zeroed so that globfree has a valid structure when nothing matched.
  glob_t found{};
  std::string dir;
  if (glob("/usr/lib/postgresql/*/bin/postgres", 0, nullptr, &found) == 0) {
    std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    // The prefix "/usr/lib/postgresql/" is 20 characters long, and stoi stops at the next slash.
    // Comparing numbers puts 9 before 15, where comparing text would put it after.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(a.substr(20)) < std::stoi(b.substr(20));
    });
    dir = paths.back().substr(0, paths.back().size() - std::string("/postgres").size());
  }
  globfree(&found);
  return dir;
}

}  // namespace

PostgresServer::PostgresServer() {
  binDir_ = findBinDir();
  if (binDir_.empty()) {
    skipReason_ = "PostgreSQL is not installed (Debian's postgresql package); its tests are skipped";
    return;
  }
  if (geteuid() == 0) {
    user_ = getpwnam("postgres") ? "postgres" : "nobody";
    const passwd* pw = getpwnam(user_.c_str());
    // initdb and the server run as this user and create their files in the folder, so it must own
    // it.
    if (!pw || chown(dir_.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      problem_ = "cannot give the test folder to user " + user_;
      return;
    }
  }
  const int initdb = runProgram({binDir_ + "/initdb", "-D", dir_.file("data"), "-A", "trust", "-U", "pelloria",
                                 "-E", "UTF8", "--locale=C", "--no-sync"},
                                dir_.file("initdb.log"), user_, std::chrono::seconds(120));
  if (initdb != 0) {
    problem_ = "initdb failed (" + std::to_string(initdb) + "): " + readText(dir_.file("initdb.log"));
    return;
  }
  port_ = closedPort();
  start();
}

PostgresServer::~PostgresServer() {
  if (running_) stop();
  // Also covers a child that is no longer marked as running. It must end before dir_, which holds
  // its data, is destroyed.
  postgres_.kill();
}

bool PostgresServer::start() {
  if (running_) return true;
  postgres_ = ChildProcess({binDir_ + "/postgres", "-D", dir_.file("data"), "-p", std::to_string(port_), "-k",
                            dir_.path(), "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                            "synchronous_commit=off", "-c", "full_page_writes=off", "-c", "max_connections=200"},
                           dir_.file("postgres.log"), user_);
  if (!postgres_.started() || !waitReady()) {
    problem_ = "PostgreSQL did not start: " + readText(dir_.file("postgres.log"));
    postgres_.kill();
    return false;
  }
  running_ = true;
  return true;
}

bool PostgresServer::stop() {
  if (!running_) return true;
  running_ = false;
  postgres_.signal(SIGINT);  // a fast shutdown
  // A negative result means the server did not end within 30 seconds, so it is killed; start() can
  // then reuse the port and data folder.
  if (postgres_.wait(std::chrono::seconds(30)) < 0) postgres_.kill();
  return true;
}

bool PostgresServer::waitReady() {
  const std::string info = connection();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (PQping(info.c_str()) == PQPING_OK) return true;
    // A zero limit only polls. A result of 0 or more means the server has already exited, so
    // waiting out the 60 seconds would be pointless.
    if (postgres_.wait(std::chrono::milliseconds(0)) >= 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string PostgresServer::connection(const std::string& database) const {
  return "host=127.0.0.1 port=" + std::to_string(port_) + " user=pelloria dbname=" + database;
}

std::string PostgresServer::freshDatabase() {
  // The counter goes up even when creation fails, so the names run test_1, test_2 and are not used
  // twice by this server.
  const std::string name = "test_" + std::to_string(++databases_);
  bool done = false;
  scalar("postgres", "CREATE DATABASE " + name, &done);
  return done ? connection(name) : "";
}

std::string PostgresServer::scalar(const std::string& database, const std::string& sql, bool* ok) const {
  // Cleared first, so a failed connection or statement leaves it false. A statement that succeeds
  // without rows sets it to true and still returns "".
  if (ok) *ok = false;
  PGconn* conn = PQconnectdb(connection(database).c_str());
  std::string value;
  if (PQstatus(conn) == CONNECTION_OK) {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
      if (ok) *ok = true;
      // The text belongs to the result, so it is copied into value before PQclear frees it.
      if (status == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0) value = PQgetvalue(r, 0, 0);
    }
    PQclear(r);
  }
  // Needed after a failed connection too, since libpq still allocates the object.
  PQfinish(conn);
  return value;
}

PostgresServer& sharedPostgres() {
  // Built on the first call, so a program that never asks for it runs no initdb; its destructor
  // stops the server at normal program exit.
  static PostgresServer server;
  return server;
}

}  // namespace pel::test
