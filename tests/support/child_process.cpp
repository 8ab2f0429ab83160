/*
 * Starts a program with fork and execv, sends its output to a file and collects its exit code. The
 * methods share pid_, which is positive from a successful fork until wait() reaps the child or a
 * move hands it to another object. signal(), wait() and kill() check it before they touch a
 * process. runProgram() puts start, wait and clean-up into one call.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace pel::test {

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& outputFile,
                           const std::string& user) {
  if (args.empty()) return;
  uid_t uid = 0;
  gid_t gid = 0;
  if (!user.empty()) {
    const passwd* pw = getpwnam(user.c_str());
    if (!pw) return;
    uid = pw->pw_uid;
    gid = pw->pw_gid;
  }
  // Built before the fork because allocating is not async-signal-safe. The pointers borrow the
  // strings in args, and execv needs the closing null.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl call above would never trigger the death signal; the
    // changed parent id reveals that case.
    if (getppid() != parent) _exit(127);
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, STDIN_FILENO);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Groups go first, since after setuid the process no longer has the right to change them.
    if (!user.empty() && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
    if (!user.empty()) prctl(PR_SET_PDEATHSIG, SIGKILL);  // setuid clears it
    execv(argv[0], argv.data());
    _exit(127);
  }
  pid_ = pid;
}

ChildProcess::~ChildProcess() { kill(); }

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), status_(other.status_) {
  other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    kill();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
  }
  return *this;
}

bool ChildProcess::signal(int signal) const { return pid_ > 0 && ::kill(pid_, signal) == 0; }

int ChildProcess::wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A child ended by SIGKILL (9) gives 137. Clearing pid_ next keeps a reused process id from
      // being signalled; later waits return the stored status.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return status_;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void ChildProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  wait(std::chrono::seconds(10));
}

int runProgram(const std::vector<std::string>& args, const std::string& outputFile, const std::string& user,
               std::chrono::milliseconds limit) {
  ChildProcess child(args, outputFile, user);
  if (!child.started()) return -1;
  // On a timeout this gives -1, and the destructor of child then kills the program.
  return child.wait(limit);
}

std::string readText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pel::test
