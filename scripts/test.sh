#!/usr/bin/env bash
# Sets everything up, builds (warnings are errors), and runs every test under
# CTest, the include check among them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
PELLORIA_CMAKE_ARGS="-DPELLORIA_WERROR=ON ${PELLORIA_CMAKE_ARGS:-}" bash "$root/scripts/build.sh"
build="${PELLORIA_BUILD_DIR:-$root/build}"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
