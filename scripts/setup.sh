#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests and the benchmarks need.
# Idempotent: packages already present are skipped. Needs root (or sudo) only when something
# is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-noto-cjk
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libfmt-dev libcli11-dev
  libsqlite3-dev libpq-dev postgresql libmicrohttpd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libnotify-dev dbus-daemon
  xvfb xauth openssl curl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -E "$@"; fi; }
run apt-get update -qq
run apt-get install -y -qq --no-install-recommends "${missing[@]}"
