/*
 * Joins two independent sources, the os-release file and uname(), into one line and leaves out
 * whichever gives nothing.
 */
#include "platform/runtime/system_info.h"

#include <sys/utsname.h>

#include <fstream>

namespace pel {
namespace {

// PRETTY_NAME of os-release(5), without its quotes; "" when there is none.
std::string distributionName() {
  // A file that cannot be opened yields no lines, so the loop simply moves on to the next.
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.starts_with("PRETTY_NAME=")) continue;
      std::string value = line.substr(12);
      // Strips only a matching pair; the size check stops a lone quote from counting as both ends.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return {};
}

}  // namespace

std::string operatingSystemDescription() {
  std::string kernel;
  utsname names{};
  if (::uname(&names) == 0) kernel = std::string(names.sysname) + " " + names.release;
  const std::string distribution = distributionName();
  if (distribution.empty()) return kernel.empty() ? "unknown" : kernel;
  return kernel.empty() ? distribution : distribution + " / " + kernel;
}

}  // namespace pel
