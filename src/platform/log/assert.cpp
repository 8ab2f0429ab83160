/*
 * Reports a failed assertion on standard error and aborts, flushing first because abort() need not
 * write out buffered text.
 */
#include "platform/log/assert.h"

#include <cstdio>
#include <cstdlib>

namespace pel::detail {

void assertionFailed(const char* file, int line, const char* condition, const char* message) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace pel::detail
