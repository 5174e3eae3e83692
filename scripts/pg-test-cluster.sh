#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests.
#
#   source scripts/pg-test-cluster.sh start   creates and starts a cluster on a private socket
#                                             folder and exports VELMORA_TEST_PG_URL
#   scripts/pg-test-cluster.sh stop           stops it and removes its folder
#
# The cluster listens on no TCP port, only on a socket in its own folder, so it never collides
# with another PostgreSQL on the machine. When no cluster can be started the script warns and
# leaves VELMORA_TEST_PG_URL unset; the PostgreSQL variants of the tests then skip. Meant to be
# sourced by scripts/test.sh: it never exits the caller's shell and sets no shell options.

_velmora_pg_warn() { echo "pg-test-cluster: $*" >&2; }

_velmora_pg_bindir() {
  local d best=""
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && best="$d"
  done
  if [ -z "$best" ] && command -v initdb >/dev/null 2>&1; then
    best="$(dirname "$(command -v initdb)")"
  fi
  printf '%s' "$best"
}

# Runs a command as the cluster's owner: postgres when we are root (initdb refuses root).
_velmora_pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

_velmora_pg_start() {
  local bin dir port=${VELMORA_TEST_PG_PORT:-55432}
  unset VELMORA_TEST_PG_URL
  bin="$(_velmora_pg_bindir)"
  if [ -z "$bin" ]; then
    _velmora_pg_warn "no PostgreSQL server found; the PostgreSQL tests will skip"
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    _velmora_pg_warn "running as root but there is no postgres user; the PostgreSQL tests will skip"
    return 0
  fi
  if ! dir="$(mktemp -d "${TMPDIR:-/tmp}/velmora-pg.XXXXXX")"; then
    _velmora_pg_warn "cannot create a folder; the PostgreSQL tests will skip"
    return 0
  fi
  if [ "$(id -u)" -eq 0 ] && ! chown postgres:postgres "$dir"; then
    _velmora_pg_warn "cannot hand $dir to postgres; the PostgreSQL tests will skip"
    rm -rf "$dir"
    return 0
  fi
  if ! _velmora_pg_as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 \
      --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1; then
    _velmora_pg_warn "initdb failed (see below); the PostgreSQL tests will skip"
    tail -n 5 "$dir/initdb.log" >&2
    rm -rf "$dir"
    return 0
  fi
  if ! _velmora_pg_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/pg.log" -w -t 30 \
      -o "-p $port -k $dir -c listen_addresses= -c max_connections=300" start >/dev/null 2>&1; then
    _velmora_pg_warn "the cluster did not start (see below); the PostgreSQL tests will skip"
    tail -n 5 "$dir/pg.log" >&2
    rm -rf "$dir"
    return 0
  fi
  export VELMORA_TEST_PG_DIR="$dir"
  export VELMORA_TEST_PG_BIN="$bin"
  export VELMORA_TEST_PG_URL="postgresql://postgres@/postgres?host=$dir&port=$port"
  echo "pg-test-cluster: PostgreSQL ready at $VELMORA_TEST_PG_URL"
  return 0
}

_velmora_pg_stop() {
  local dir=${VELMORA_TEST_PG_DIR:-} bin=${VELMORA_TEST_PG_BIN:-}
  if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    return 0
  fi
  [ -n "$bin" ] || bin="$(_velmora_pg_bindir)"
  if [ -n "$bin" ] && [ -d "$dir/data" ]; then
    _velmora_pg_as_owner "$bin/pg_ctl" -D "$dir/data" -w -m fast stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  return 0
}

_velmora_pg_main() {
  case "${1:-}" in
    start) _velmora_pg_start ;;
    stop) _velmora_pg_stop ;;
    *) echo "usage: source scripts/pg-test-cluster.sh start | scripts/pg-test-cluster.sh stop" >&2 ;;
  esac
  return 0
}

_velmora_pg_main "$@"
unset -f _velmora_pg_warn _velmora_pg_bindir _velmora_pg_as_owner _velmora_pg_start \
  _velmora_pg_stop _velmora_pg_main
