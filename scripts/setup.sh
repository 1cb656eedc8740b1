#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# Idempotent: quiet and quick when everything is already there.
# Usage: setup.sh [sanitize]
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev sqlite3 libssl-dev libfmt-dev libxlsxwriter-dev libcli11-dev
  qt6-base-dev libgl-dev xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-openpyxl python3-xlrd
  postgresql libpq-dev
)
# `setup.sh sanitize` (scripts/sanitize.sh): clang with its sanitizer and
# libFuzzer runtimes, and llvm-symbolizer for readable reports.
if [ "${1:-}" = sanitize ]; then packages+=(clang llvm libclang-rt-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
