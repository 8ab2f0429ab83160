#!/usr/bin/env bash
# Sets everything up, builds into ./build (or $PELLORIA_BUILD_DIR) and starts
# the app. Arguments go to the program: scripts/run.sh --headless --frames 60
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${PELLORIA_BUILD_DIR:-$root/build}"
exec "$build/src/app/pelloria" "$@"
