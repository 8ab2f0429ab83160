#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan (or $PELLORIA_BUILD_DIR) and runs the whole native suite there:
# every test but the browser ones (web.*, which run the WebAssembly build).
# Arguments go to CTest (e.g. -R PATTERN). Parallel jobs:
# CMAKE_BUILD_PARALLEL_LEVEL for the build, PELLORIA_TEST_JOBS for the tests
# (both default to the number of cores).
#
# What the run sets, and why:
# - Leaks: LeakSanitizer is on, with tests/sanitizer/lsan.supp (system
#   libraries only, each entry with its reason); a leak in our code fails
#   the test. Errors: ASan and UBSan end the program at the first report.
# - DBUS_SESSION_BUS_ADDRESS names no bus. Without an address, SDL's video
#   start-up (SDL_InitSubSystem -> D-Bus init -> dbus_bus_get) has libdbus
#   "autolaunch" a session bus: it forks the app, whose worker threads are
#   decoding pictures at that moment, and the child calls opendir (malloc)
#   before it execs dbus-launch. Under ASan that malloc waits for an
#   allocator lock some worker held at the fork, for ever (seen: 2 of 60
#   starts; the child survives the app and holds a core). With an address
#   that names no bus, libdbus fails at once and forks nothing; SDL goes on
#   without D-Bus (no screensaver inhibition, which no test needs). The
#   window tests' own environment sets the same (tests/app/xvfb_test.h).
# - LD_PRELOAD of Mesa's software driver (swrast_dri.so) for the test
#   programs and what they start. Mesa's EGL dlopens that driver (it links
#   LLVM) and dlcloses it at eglTerminate. Once it is unmapped, (1) what the
#   driver allocated and still pointed to from its own data looks leaked, in
#   frames LeakSanitizer can no longer name (so no suppression can match
#   them), and (2) LeakSanitizer's record of the driver's thread-local block
#   goes stale, and the leak check at exit crashes on it ("Tracer caught
#   signal 11", exit 1, about 1 run in 60). Preloaded, the driver stays
#   mapped for the whole process and its thread-local block is static.
#   verify_asan_link_order=0 lets the preload come before the ASan runtime.
# - Every test program runs under tests/sanitizer/in_own_process_group.sh: a
#   time limit, after which (and at the program's end) its whole process
#   group is killed, so no child of a test outlives it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLORIA_BUILD_DIR:-$root/build-asan}"
bash "$root/scripts/setup.sh"

export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/pelloria-tests-use-no-session-bus"

PELLORIA_BUILD_DIR="$build" PELLORIA_WEB=0 \
  PELLORIA_CMAKE_ARGS="-DPELLORIA_SANITIZE=ON -DPELLORIA_WERROR=ON -DPELLORIA_BUILD_BENCH=OFF \
-DPELLORIA_TEST_LAUNCHER=$root/tests/sanitizer/in_own_process_group.sh ${PELLORIA_CMAKE_ARGS:-}" \
  bash "$root/scripts/build.sh"

driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
if [ ! -f "$driver" ]; then
  echo "test-sanitized.sh: Mesa's software driver is not at $driver (scripts/setup.sh installs it)" >&2
  exit 1
fi
cd "$build"
LD_PRELOAD="$driver" ctest --output-on-failure --parallel "${PELLORIA_TEST_JOBS:-$(nproc)}" --timeout 600 -E '^web\.' "$@"
