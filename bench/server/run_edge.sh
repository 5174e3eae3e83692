#!/usr/bin/env bash
# The server's network edge under load, on SQLite:
#   1. /healthz timed while IDLE keep-alive connections stay open (default 10,000);
#   2. a soak of PLAYERS players (default 100) for SOAK seconds (default 600), with the server's
#      resident memory at 30 s, 1, 5 and 10 minutes, and its memory and open descriptors once
#      the players have left and 70 s later (idle read connections close after 30 s).
#   bench/server/run_edge.sh [BUILD_DIR] [IDLE] [PLAYERS] [SOAK]
# VELMORA_BASELINE_SERVER=PATH runs an earlier velmora-server build the same way first.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
idle=${2:-10000}
players=${3:-100}
soak=${4:-600}
server="$build/bin/velmora-server"
baseline=${VELMORA_BASELINE_SERVER:-}
load="$build/bench/velmora-load"
for f in "$server" "$load"; do
  [ -x "$f" ] || { echo "run_edge: $f is missing; build velmora-server and velmora-load" >&2; exit 2; }
done
# Every idle connection is a descriptor on both sides.
ulimit -n "$(( idle + 4096 ))" 2>/dev/null || ulimit -n "$(ulimit -Hn)"
echo "open files allowed: $(ulimit -n)"

work=$(mktemp -d "${build}/edge.XXXXXX")
work=$(cd "$work" && pwd)
source bench/server/server_control.sh
cleanup() {
  kill_server
  rm -rf "$work"
}
trap cleanup EXIT

edge() {  # name, binary, args...
  local name=$1 bin=$2
  shift 2
  echo "== $name ($bin): /healthz beside $idle idle keep-alive connections"
  start_server "$bin" --data-dir "$work/$name-idle" "$@"
  "$load" --url "$url" idle-health --idle "$idle" --requests 2000 || true
  stop_server
  echo
  echo "== $name: $players players for $soak s"
  start_server "$bin" --data-dir "$work/$name-soak" "$@"
  "$load" --url "$url" soak --players "$players" --seconds "$soak" --pid "$pid" \
    --marks 30,60,300,600 || true
  stop_server
  echo
}

if [ -n "$baseline" ]; then edge baseline "$baseline" --no-access-log; fi
# The idle connections all come from this machine: lift the per-address and total limits, and
# keep idle connections for longer than the run.
edge current "$server" --no-access-log --new-accounts-per-address-minute 0 \
  --max-connections "$(( idle + 1000 ))" --max-connections-per-address "$(( idle + 1000 ))" \
  --idle-timeout 900
