/*
 * Starts child processes with their standard streams on /dev/null and reaps them later, by polling
 * or by blocking. Exit statuses are dropped, and the caller keeps the list of ids.
 */
#include "platform/share/quiet_spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace pel {

pid_t spawnQuietly(const std::vector<std::string>& argv, int& error) {
  error = 0;
  if (argv.empty()) {
    error = EINVAL;
    return -1;
  }
  // The call wants writable char pointers. All copies exist before pointers are taken, as a
  // growing vector could move the strings.
  std::vector<std::string> copies = argv;
  std::vector<char*> pointers;
  for (std::string& a : copies) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawnp returns its error number instead of setting errno.
    error = rc;
    return -1;
  }
  return pid;
}

void reapEndedChildren(std::vector<pid_t>& children) {
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    // waitpid gives 0 for a child still running, which stays listed; ECHILD means there is nothing
    // left to wait for.
    return got == pid || (got < 0 && errno == ECHILD);
  });
}

void waitForAllChildren(std::vector<pid_t>& children) {
  for (pid_t pid : children) {
    int status = 0;
    // Only an interrupted wait is repeated; another error moves on to the next child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children.clear();
}

}  // namespace pel
