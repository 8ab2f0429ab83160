// Starting a helper program (the link opener, the share opener) without a
// shell and without its chatter: the program is searched on PATH and gets
// `argv` as its arguments, with standard input, output and error on
// /dev/null, so whatever it prints never mixes with the app's own log.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pel {

// The child's pid, or -1 with the errno value of the failure in `error`.
pid_t spawnQuietly(const std::vector<std::string>& argv, int& error);
// Takes the children that have ended out of `children` (without waiting).
void reapEndedChildren(std::vector<pid_t>& children);
// Waits until every child in `children` has ended; leaves the list empty.
void waitForAllChildren(std::vector<pid_t>& children);

}  // namespace pel
