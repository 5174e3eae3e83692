# Starting and stopping velmora-server for the benchmark scripts, sourced by them. The script
# sets `work`, its scratch folder, before it starts a server.
pid=""

start_server() {  # binary, then its args; sets pid and url
  local bin=$1
  shift
  : >"$work/server.out"
  "$bin" --listen 127.0.0.1:0 "$@" >"$work/server.out" 2>"$work/server.log" &
  pid=$!
  for _ in $(seq 100); do
    grep -q "listening on" "$work/server.out" && break
    sleep 0.1
  done
  url=$(sed -n 's|.*listening on \(https*://[^/]*\)/.*|\1|p' "$work/server.out")
  [ -n "$url" ] || {
    echo "$(basename "$0" .sh): the server did not start" >&2
    cat "$work/server.log" >&2
    exit 2
  }
}

stop_server() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

# For the scripts' exit traps: stops the server if one still runs.
kill_server() { [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; }
