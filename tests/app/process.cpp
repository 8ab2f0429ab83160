/*
 * Starts a child with its output sent to files and tracks it by pid until it is reaped. running is
 * the centre: it asks waitpid without blocking and stores the status once the child has ended, and
 * signal, wait and the destructor consult it before they send a signal. That order matters,
 * because the pid of a reaped child may be given to another process.
 */
#include "app/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

extern char** environ;

namespace pel::test {
namespace {
std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Inherited entries named in changes are dropped first and those with a value added afterwards, so
// the new value does not compete with the old one and nullopt leaves the name unset.
std::vector<std::string> environmentWith(const EnvChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (!changes.count(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

// The pointers lead into strings, which must stay alive and unchanged while they are used. The
// null pointer marks the end of the array for posix_spawnp.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
int decode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}
}  // namespace

std::vector<std::string> Finished::errLines() const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Process::Process(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& outputDir) {
  static std::atomic<int> counter{0};
  // The counter gives each process its own pair of files, so several can share one output folder.
  const std::string stem = outputDir + "/process-" + std::to_string(counter++);
  outFile_ = stem + ".out";
  errFile_ = stem + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = argv, envStrings = environmentWith(env);
  auto argp = pointers(args), envp = pointers(envStrings);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  if (running()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

bool Process::running() {
  // A child can be reaped only once, so a stored status must prevent another waitpid.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    status_ = status;
    return false;
  }
  return true;
}

void Process::signal(int sig) {
  if (running()) ::kill(pid_, sig);
}

Finished Process::wait(std::chrono::milliseconds limit) {
  Finished f;
  if (pid_ <= 0) return f;
  if (!pollUntil([&] { return !running(); }, limit)) {
    f.timedOut = true;
    ::kill(pid_, SIGKILL);
    // This wait blocks, so the child has ended before its output files are read.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = status;
  }
  f.exitCode = status_ ? decode(*status_) : -1;
  f.out = readWhole(outFile_);
  f.err = readWhole(errFile_);
  return f;
}

Finished runProgram(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& outputDir,
                    std::chrono::milliseconds limit) {
  Process p(argv, env, outputDir);
  // A program that could not be started gives exit code -1 with timedOut false.
  if (!p.started()) return {};
  return p.wait(limit);
}

}  // namespace pel::test
