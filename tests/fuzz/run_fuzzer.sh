#!/bin/sh
# Runs one fuzzer for a bounded time on the committed seed corpus.
# New inputs go to a fresh work folder, never into the committed corpus.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS WORK_FOLDER SECONDS
set -eu
fuzzer=$1 seeds=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" "$seeds"
