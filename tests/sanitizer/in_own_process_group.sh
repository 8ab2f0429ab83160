#!/usr/bin/env bash
# Runs one test program (the arguments) in a process group of its own and
# ends that whole group when the program ends or runs out of time, so that no
# child the test started (the app it drives, an X server, a child a system
# library forked) outlives it or spins on after a time-out.
#
#   in_own_process_group.sh PROGRAM ARGS...
#
# PELLORIA_TEST_LIMIT (seconds, default 280) is the time limit: then the
# group gets SIGTERM and, 10 s later, SIGKILL. It stays below CTest's own
# per-test limit (300 s) so that this script, not CTest, ends the test and
# its whole group. The exit status is the program's (124 after a time-out).
set -uo pipefail
limit="${PELLORIA_TEST_LIMIT:-280}"
# With job control the program's job is a process group of its own (its id
# is the job's first process, `timeout`, which signals its whole group when
# the time is up).
set -m
timeout --kill-after=10 "$limit" "$@" &
group=$!
wait "$group"
status=$?
# Whatever the program left running in its group goes with it.
kill -KILL -- "-$group" 2>/dev/null
exit "$status"
