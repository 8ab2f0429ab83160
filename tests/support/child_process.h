// A program run by a test as a child process: its output goes to a file,
// it is killed with the test if the test dies (PR_SET_PDEATHSIG), and it is
// stopped (SIGKILL) and waited for when the object goes. `user`, when not
// "", is the account it runs as (the test must be root to give it).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace pel::test {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const std::vector<std::string>& args, const std::string& outputFile, const std::string& user = "");
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Sends `signal`; false when the process is gone.
  bool signal(int signal) const;
  // Waits at most `limit` for the process to end; its exit code (128 + N
  // for a signal N), or -1 when it is still running.
  int wait(std::chrono::milliseconds limit);
  // SIGKILL and wait.
  void kill();

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Runs a program to its end (at most `limit`); its exit code, or -1.
int runProgram(const std::vector<std::string>& args, const std::string& outputFile, const std::string& user = "",
               std::chrono::milliseconds limit = std::chrono::seconds(60));

// The whole text of a file ("" when it cannot be read).
std::string readText(const std::string& file);

}  // namespace pel::test
