/*
 * Builds share names from a subject and a single clock reading, so date and time belong to the
 * same moment.
 */
#include "share/share_name.h"

#include <cstdio>

#include "state/util_SaveData.h"
#include "state/wall_clock.h"

namespace pel {

std::string shareName(std::string_view subject) {
  const DateTime t = localDateTime(readWallClock());
  char stamp[32];
  // Zero padding fixes the widths: 9:05:02 becomes 090502, and names of one subject sort by time.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", static_cast<int>(t.year), static_cast<int>(t.month),
                static_cast<int>(t.day), static_cast<int>(t.hour), static_cast<int>(t.minute),
                static_cast<int>(t.second));
  return "pelloria-" + std::string(subject) + "-" + stamp;
}

std::string pictureShareName(std::string_view what) {
  std::string subject = std::to_string(util_SaveData::g_selectItemID);
  if (!what.empty()) subject += "-" + std::string(what);
  return shareName(subject);
}

}  // namespace pel
