#!/usr/bin/env bash
# The sanitizer run's process-group guard (in_own_process_group.sh): what a
# test program leaves running in its group ends with it, and a program past
# its time limit is ended with its whole group, a child that ignores SIGTERM
# included; the exit status is the program's, 124 after the time limit.
#
#   in_own_process_group_test.sh GUARD
set -uo pipefail
guard="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Running: present and not a zombie (an ended child of a process that is
# gone waits there until its new parent reaps it).
alive() { [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

# Leaves a child behind and ends with status 3.
PELLORIA_TEST_LIMIT=60 "$guard" bash -c 'sleep 300 & echo $! > "$0"; exit 3' "$work/left"
status=$?
[ "$status" = 3 ] || fail "a program that ends with 3: status $status"
left="$(cat "$work/left")"
sleep 0.2
if alive "$left"; then fail "the child it left ($left) still runs"; kill -KILL "$left"; fi

# Runs past a 1 s limit, with a child that ignores SIGTERM.
start=$(date +%s)
PELLORIA_TEST_LIMIT=1 "$guard" bash -c 'bash -c "trap \"\" TERM; sleep 300" & echo $! > "$0"; sleep 300' "$work/stubborn"
status=$?
took=$(( $(date +%s) - start ))
[ "$status" = 124 ] || fail "a program past its limit: status $status, not 124"
[ "$took" -lt 30 ] || fail "a program past a 1 s limit ran ${took} s"
stubborn="$(cat "$work/stubborn")"
sleep 0.2
if alive "$stubborn"; then fail "the child that ignores SIGTERM ($stubborn) still runs"; kill -KILL "$stubborn"; fi

[ "$failures" = 0 ] && echo "ok"
exit "$failures"
