// Starting the real pelloria binary (or a helper program such as Xvfb) from
// a test: an argument vector, no shell, an environment derived from the
// test's own, standard output and error captured to files, and waits that
// are always bounded (a process still running at the deadline is killed).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pel::test {

// The test's environment with `set` applied; a value of nullopt unsets.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct Finished {
  bool timedOut = false;
  int exitCode = -1;  // the exit status, or 128 + signal when killed by one
  std::string out;
  std::string err;
  // The lines of standard error.
  std::vector<std::string> errLines() const;
};

class Process {
 public:
  // Starts `argv` (argv[0] is a path or a name looked up on PATH) with its
  // output captured under `outputDir`. Descriptors the test opened without
  // close-on-exec stay open in the child.
  Process(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& outputDir);
  ~Process();  // kills and reaps the process if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Sends a signal (when still running).
  void signal(int sig);
  // Waits until it ends or `limit` passes (then kills it).
  Finished wait(std::chrono::milliseconds limit);
  bool running();
  // The file that receives its standard output.
  const std::string& outFile() const { return outFile_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outFile_, errFile_;
};

// Runs a program to its end within `limit`.
Finished runProgram(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& outputDir,
                    std::chrono::milliseconds limit = std::chrono::seconds(60));

// Polls `ready` every 20 ms until it returns true or `limit` passes.
template <class F>
bool pollUntil(F ready, std::chrono::milliseconds limit);

}  // namespace pel::test

#include <thread>

template <class F>
bool pel::test::pollUntil(F ready, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
