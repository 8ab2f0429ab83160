#!/usr/bin/env bash
# Starts the app, first building what it needs: the program and its pictures,
# not the tests, fuzzers or benchmarks. Arguments go to the program:
#   scripts/run.sh --headless --frames 60
# The package set-up runs only when scripts/setup.sh changed since it last
# succeeded here, the configure step only when the build settings changed,
# and the build only when a source did, so a second start costs little more
# than the program alone. Set-up and build output go to log files in the
# build folder; the terminal gets one line saying what is going on, and the
# end of the log when a step fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLORIA_BUILD_DIR:-$root/build}"
mkdir -p "$build"

fail() {
  echo "run: $1 failed; the end of $2:" >&2
  tail -n 30 "$2" >&2
  exit 1
}

setup_log="$build/setup.log"
setup_stamp="$build/.setup-done"
setup_sum="$(cksum < "$root/scripts/setup.sh")"
if [ "$(cat "$setup_stamp" 2>/dev/null)" != "$setup_sum" ]; then
  echo "run: checking the Debian packages the project needs (log: $setup_log)" >&2
  bash "$root/scripts/setup.sh" > "$setup_log" 2>&1 || fail "the set-up" "$setup_log"
  printf '%s' "$setup_sum" > "$setup_stamp"
fi

targets=(pelloria pelloria_content_files)
build_log="$build/run-build.log"
if [ ! -f "$build/build.ninja" ]; then
  echo "run: building the app for the first time, which takes a few minutes (log: $build_log)" >&2
  announce=""
else
  announce="run: rebuilding what changed (log: $build_log)"
fi
# Everything goes to the log; the line above is said once real work starts.
bash "$root/scripts/build.sh" "${targets[@]}" 2>&1 |
  awk -v logfile="$build_log" -v say="$announce" '
    { print > logfile }
    say != "" && /(Building|Linking|Generating|Re-running CMake)/ { print say > "/dev/stderr"; say = "" }' ||
  fail "the build" "$build_log"
exec "$build/src/app/pelloria" "$@"
