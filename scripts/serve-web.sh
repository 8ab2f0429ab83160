#!/usr/bin/env bash
# Sets everything up, builds the desktop and the browser versions, and serves
# the browser version on http://127.0.0.1:8080/ until Ctrl-C. Arguments go to
# the server: --port N, --host ADDRESS (0.0.0.0 to reach it from a phone on
# the same network).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
PELLORIA_WEB=1 bash "$root/scripts/build.sh"
build="${PELLORIA_BUILD_DIR:-$root/build}"
site="${PELLORIA_WEB_BUILD_DIR:-$build/web}/site"
exec node "$root/scripts/web/static_server.mjs" "$site" "$@"
