// PEL_ASSERT(condition, "what should hold"): a check for programmer errors,
// things no input, file or peer can cause. Where it is active (debug builds
// and sanitizer builds, where PELLORIA_ASSERTIONS is 1) a false condition
// writes the file, line, condition and message to standard error and aborts,
// so the fault is caught where it happens. Elsewhere the condition is not
// evaluated. Faults outside the program's control are error lines and
// checkable results instead (see log.h).
#pragma once

#ifndef PELLORIA_ASSERTIONS
#ifdef NDEBUG
#define PELLORIA_ASSERTIONS 0
#else
#define PELLORIA_ASSERTIONS 1
#endif
#endif

namespace pel::detail {
[[noreturn]] void assertionFailed(const char* file, int line, const char* condition, const char* message);
}  // namespace pel::detail

#if PELLORIA_ASSERTIONS
#define PEL_ASSERT(condition, message)                                                     \
  do {                                                                                     \
    if (!(condition)) ::pel::detail::assertionFailed(__FILE__, __LINE__, #condition, message); \
  } while (false)
#else
#define PEL_ASSERT(condition, message) \
  do {                                 \
    (void)sizeof(!(condition));        \
  } while (false)
#endif
