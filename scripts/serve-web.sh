#!/usr/bin/env bash
# Builds what the site needs (the generated pictures and the browser
# version, nothing else) and serves it on http://127.0.0.1:8080/ until
# Ctrl-C; when nothing changed it is serving within a few seconds. Arguments
# go to the server: --port N, --host ADDRESS (0.0.0.0 to reach it from a
# phone on the same network), --cert FILE --key FILE to serve over HTTPS
# (see the README for a certificate a phone trusts).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" >/dev/null
build="${PELLORIA_BUILD_DIR:-$root/build}"
PELLORIA_BUILD_DIR="$build" bash "$root/scripts/build.sh" pelloria_content_files
PELLORIA_BUILD_DIR="$build" bash "$root/scripts/build-web.sh"
site="${PELLORIA_WEB_BUILD_DIR:-$build/web}/site"
exec node "$root/scripts/web/static_server.mjs" "$site" "$@"
