#!/usr/bin/env bash
# Measures the registration server on this machine, on loopback only:
#   bench/registration/run_load.sh [BUILD_DIR] [throughput|faults]
# throughput (the default): SQLite with one process (also beside 1,000 and
# 10,000 idle connections), then PostgreSQL with one, two and four processes
# on one port (SO_REUSEPORT), each after a warm-up, with the machine's load
# (uptime) printed before each figure. PELLORIA_LOAD_PROCESSES="4" runs only
# the PostgreSQL set-ups named; PELLORIA_LOAD_WORKERS, _CONCURRENCY,
# _REQUESTS and _SECONDS change the rest.
# faults: PostgreSQL with four processes under load while one process is
# killed (SIGKILL) and PostgreSQL restarts; then every registration answered
# with an account is looked up in the database.
# PostgreSQL is a private cluster in a temporary folder (its socket there, no
# TCP port), run as the postgres user when this runs as root; everything
# started here is stopped at the end. Needs Debian's postgresql package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
mode="${2:-throughput}"
server="$build/tools/registration_server/pelloria-registration-server"
load="$build/bench/registration/pelloria-registration-load"
requests="${PELLORIA_LOAD_REQUESTS:-60000}"
seconds="${PELLORIA_LOAD_SECONDS:-20}"
concurrency="${PELLORIA_LOAD_CONCURRENCY:-32}"
workers="${PELLORIA_LOAD_WORKERS:-16}"
for program in "$server" "$load"; do
  [ -x "$program" ] || { echo "run_load: $program is missing; build it first" >&2; exit 1; }
done
pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -n "$pgbin" ] || { echo "run_load: PostgreSQL is not installed (Debian's postgresql package)" >&2; exit 1; }

work="$(mktemp -d)"
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$work"
  as=(runuser -u postgres --)
fi
server_pids=()
pg_pid=""
stop_servers() {
  for pid in "${server_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  server_pids=()
}
cleanup() {
  stop_servers
  if [ -n "$pg_pid" ]; then stop_postgres || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_postgres() {
  "${as[@]}" "$pgbin/postgres" -D "$work/pg" -k "$work" -c listen_addresses= -c max_connections=300 \
    -c shared_buffers=256MB >>"$work/postgres.log" 2>&1 &
  pg_pid=$!
  for _ in $(seq 1 300); do
    "$pgbin/pg_isready" -q -h "$work" -U pelloria && return 0
    sleep 0.1
  done
  echo "run_load: PostgreSQL did not start" >&2; cat "$work/postgres.log" >&2; exit 1
}
# A fast shutdown (a background job ignores SIGINT, so through pg_ctl).
stop_postgres() {
  "${as[@]}" "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null
  wait "$pg_pid" 2>/dev/null || true
  pg_pid=""
}
psql_do() { "$pgbin/psql" -q -X -v ON_ERROR_STOP=1 -h "$work" -U pelloria -d "$@"; }

# start_servers N ARGS...: N processes on one port; sets $port.
start_servers() {
  local n="$1"; shift
  port=0
  for i in $(seq 1 "$n"); do
    local log="$work/server-$i.log"
    "$server" --port "$port" --reuse-port --new-per-minute 0 --workers "$workers" "$@" >"$log" 2>&1 &
    server_pids+=($!)
    for _ in $(seq 1 300); do
      grep -q 'listening on' "$log" && break
      sleep 0.05
    done
    if [ "$port" = 0 ]; then port="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/brivo/.*|\1|p' "$log")"; fi
  done
}

run() {  # run LABEL ARGS...: a warm-up, then the measured load
  local label="$1"; shift
  "$load" --url "http://127.0.0.1:$port/brivo/" --requests 3000 --concurrency "$concurrency" >/dev/null
  echo "== $label"
  echo "   load: $(uptime)"
  "$load" --url "http://127.0.0.1:$port/brivo/" --requests "$requests" --seconds "$seconds" \
    --concurrency "$concurrency" "$@" | sed 's/^/   /'
}

"${as[@]}" "$pgbin/initdb" -D "$work/pg" -A trust -U pelloria -E UTF8 --locale=C >"$work/initdb.log" 2>&1
start_postgres
pg="host=$work user=pelloria dbname="

if [ "$mode" = throughput ]; then
  if [ -z "${PELLORIA_LOAD_PROCESSES:-}" ]; then
  start_servers 1 --db "$work/devices.db" --idle-timeout-ms 60000
  run "SQLite, 1 process, $workers workers, $concurrency connections"
  run "SQLite, 1 process, one client beside 1,000 idle connections" --idle 1000 --concurrency 1 --requests 2000
  echo "== SQLite, 1 process, 10,000 idle connections"
  "$load" --url "http://127.0.0.1:$port/brivo/" --idle 10000 --concurrency 1 --requests 1000000 --seconds 6 \
    >"$work/idle.txt" &
  sleep 4
  echo "   server: $(grep -E '^(Threads|VmRSS)' "/proc/${server_pids[0]}/status" | tr -s '\t ' ' ' | paste -sd ' ')"
  wait $!
  sed 's/^/   /' "$work/idle.txt"
  stop_servers
  fi
  for n in ${PELLORIA_LOAD_PROCESSES:-1 2 4}; do
    psql_do postgres -c "CREATE DATABASE load_$n"
    start_servers "$n" --postgres "${pg}load_$n"
    run "PostgreSQL, $n processes, $workers workers each, $concurrency connections"
    stop_servers
  done
elif [ "$mode" = faults ]; then
  psql_do postgres -c "CREATE DATABASE faults"
  start_servers 4 --postgres "${pg}faults"
  echo "== faults: PostgreSQL, 4 processes; load: $(uptime)"
  "$load" --url "http://127.0.0.1:$port/brivo/" --requests 2000000 --seconds "$seconds" \
    --concurrency "$concurrency" --answers "$work/answers.txt" >"$work/load.txt" &
  load_pid=$!
  sleep "$((seconds / 4))"
  echo "   kill -9 of one server process"; kill -KILL "${server_pids[1]}"
  sleep "$((seconds / 4))"
  echo "   PostgreSQL restart"; stop_postgres; sleep 1; start_postgres
  wait "$load_pid"
  sed 's/^/   /' "$work/load.txt"
  chmod 644 "$work/answers.txt"
  psql_do faults <<SQL
CREATE TEMP TABLE answered (uuid TEXT, account BIGINT);
\\copy answered FROM '$work/answers.txt' WITH (FORMAT text, DELIMITER ' ')
SELECT COUNT(*) AS answered,
       COUNT(d.uuid) AS stored,
       COUNT(*) FILTER (WHERE d.account_id = a.account) AS same_account,
       COUNT(*) - COUNT(DISTINCT a.account) AS accounts_answered_twice
  FROM answered a LEFT JOIN devices d ON d.uuid = a.uuid;
SQL
else
  echo "run_load: unknown mode \"$mode\" (throughput or faults)" >&2; exit 2
fi
