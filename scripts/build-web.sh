#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into build/web (or
# $PELLORIA_WEB_BUILD_DIR): build/web/site holds the page, the
# program and its packed resources. The pictures come from the desktop
# build's generator, so the desktop build (./build or $PELLORIA_BUILD_DIR)
# makes them first when they are missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLORIA_BUILD_DIR:-$root/build}"
web="${PELLORIA_WEB_BUILD_DIR:-$build/web}"
generated="$build/generated"

if ! command -v emcmake >/dev/null; then
  echo "build-web: emscripten is missing; run scripts/setup.sh" >&2
  exit 1
fi
# Debian's emscripten finds its JavaScript parser (node-acorn) through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

if [ ! -f "$generated/.content.stamp" ]; then
  PELLORIA_BUILD_DIR="$build" bash "$root/scripts/build.sh" pelloria_content_files
fi
# Configured once per settings; afterwards the build re-runs CMake itself
# when a CMakeLists.txt changed.
settings="-DPELLORIA_WEB_GENERATED_DIR=$generated ${PELLORIA_CMAKE_ARGS:-}"
stamp="$web/.configured-with"
if [ ! -f "$web/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$settings" ]; then
  rm -f "$stamp"
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPELLORIA_WEB_GENERATED_DIR="$generated" ${PELLORIA_CMAKE_ARGS:-} >/dev/null
  printf '%s' "$settings" > "$stamp"
fi
cmake --build "$web" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
