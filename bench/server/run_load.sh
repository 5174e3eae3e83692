#!/usr/bin/env bash
# Runs the load tool against velmora-server on SQLite and on PostgreSQL, and beside each the
# storage engine's own single-row durable commit rate, and prints the ratio.
#   bench/server/run_load.sh [BUILD_DIR] [SECONDS] [CONNECTIONS] [ACCOUNTS]
# PostgreSQL: VELMORA_TEST_PG_URL, or a throw-away cluster from scripts/pg-test-cluster.sh.
# VELMORA_BASELINE_SERVER=PATH also runs an earlier velmora-server build under the same load,
# each store one after the other, for figures side by side.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-10}
connections=${3:-100}
accounts=${4:-2000}
server="$build/bin/velmora-server"
baseline=${VELMORA_BASELINE_SERVER:-}
load="$build/bench/velmora-load"
# The load signs its players up from one address, far beyond a public server's limit.
server_args=(--no-access-log --new-accounts-per-address-minute 0)
for f in "$server" "$load"; do
  [ -x "$f" ] || { echo "run_load: $f is missing; build velmora-server and velmora-load" >&2; exit 2; }
done

# On disk, not in memory: the point is what a durable commit costs.
work=$(mktemp -d "${build}/load.XXXXXX")
work=$(cd "$work" && pwd)
source bench/server/server_control.sh
own_cluster=0
cleanup() {
  kill_server
  [ "$own_cluster" = 1 ] && scripts/pg-test-cluster.sh stop
  rm -rf "$work"
}
trap cleanup EXIT

ratio() {  # saves/s, commits/s
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'
}

run() {  # name, server binary, server args..., then -- commit-rate args...
  local name=$1 bin=$2
  shift 2
  local sargs=() rargs=()
  while [ "$1" != "--" ]; do sargs+=("$1"); shift; done
  shift
  rargs=("$@")
  echo "== $name ($bin): $accounts accounts, $connections connections, $seconds s"
  start_server "$bin" "${sargs[@]}"
  "$load" --url "$url" --accounts "$accounts" --connections "$connections" --seconds "$seconds" \
    | tee "$work/$name.load" || true
  # The server's processor time (sign-ins included) per save: a figure that other work on the
  # machine disturbs far less than the rate.
  local cpu
  cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / hz }' "/proc/$pid/stat")
  stop_server
  awk -v c="$cpu" '/^saves:/ { if ($2 > 0) printf "server cpu:   %.2f s, %.0f us per save\n", c, c * 1e6 / $2 }' \
    "$work/$name.load"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  "$load" commit-rate "${rargs[@]}" --seconds 5 | tee "$work/$name.rate"
  local saves rate
  saves=$(awk '/^saves\/s:/ { print $2 }' "$work/$name.load")
  rate=$(awk -F': ' '/commits\/s/ { split($2, a, " "); print a[1] }' "$work/$name.rate")
  echo "ratio: $(ratio "$saves" "$rate") (server saves/s over the engine's single-row commits/s)"
  echo
}

if [ -n "$baseline" ]; then
  run sqlite-baseline "$baseline" --no-access-log --data-dir "$work/sqlite-baseline" \
    -- --data-dir "$work/sqlite-rate"
fi
run sqlite "$server" "${server_args[@]}" --data-dir "$work/sqlite" -- --data-dir "$work/sqlite-rate"

if [ -z "${VELMORA_TEST_PG_URL:-}" ] && [ -x scripts/pg-test-cluster.sh ]; then
  source scripts/pg-test-cluster.sh start
  [ -n "${VELMORA_TEST_PG_URL:-}" ] && own_cluster=1
fi
if [ -n "${VELMORA_TEST_PG_URL:-}" ]; then
  pg_run() {  # name, binary, server args...
    local name=$1 bin=$2 db="velmora_load_$$_${1//-/_}"
    shift 2
    psql "$VELMORA_TEST_PG_URL" -qc "CREATE DATABASE $db" >/dev/null
    local pg_url
    pg_url=$(printf '%s' "$VELMORA_TEST_PG_URL" | sed "s|/postgres?|/$db?|")
    run "$name" "$bin" "$@" --db "$pg_url" -- --db "$pg_url"
    psql "$VELMORA_TEST_PG_URL" -qc "DROP DATABASE $db" >/dev/null || true
  }
  [ -n "$baseline" ] && pg_run postgresql-baseline "$baseline" --no-access-log
  pg_run postgresql "$server" "${server_args[@]}"
else
  echo "== postgresql: no cluster available, skipped"
fi
