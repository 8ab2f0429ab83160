#!/usr/bin/env bash
# Configures and builds the project into ./build (or $PELLORIA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLORIA_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${PELLORIA_BUILD_TYPE:-RelWithDebInfo}" ${PELLORIA_CMAKE_ARGS:-}
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
