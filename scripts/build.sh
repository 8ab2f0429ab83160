#!/usr/bin/env bash
# Configures and builds the project into ./build (or $PELLORIA_BUILD_DIR).
# Arguments name the targets to build; with none, everything is built, and
# then the browser version into build/web (scripts/build-web.sh;
# PELLORIA_WEB=0 leaves it out). The configure step runs only when the build
# folder has not been configured yet or was configured with other settings
# (build type, PELLORIA_CMAKE_ARGS); otherwise the build itself re-runs CMake
# when a CMakeLists.txt changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLORIA_BUILD_DIR:-$root/build}"
settings="-G Ninja -DCMAKE_BUILD_TYPE=${PELLORIA_BUILD_TYPE:-RelWithDebInfo} ${PELLORIA_CMAKE_ARGS:-}"
stamp="$build/.configured-with"
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$settings" ]; then
  rm -f "$stamp"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${PELLORIA_BUILD_TYPE:-RelWithDebInfo}" ${PELLORIA_CMAKE_ARGS:-}
  printf '%s' "$settings" > "$stamp"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
if [ $# -eq 0 ] && [ "${PELLORIA_WEB:-1}" != 0 ]; then
  PELLORIA_BUILD_DIR="$build" bash "$root/scripts/build-web.sh"
fi
