#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; non-zero on any failure.
# The database tests run twice: on SQLite, and on a throwaway PostgreSQL server
# started here (a private Unix socket, no TCP port) and removed at the end,
# also when the run fails or is interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
server_dir=$(mktemp -d /tmp/apuracao-pg.XXXXXX)
trap 'bash scripts/postgres.sh stop "$server_dir"' EXIT
APURACAO_TEST_POSTGRESQL=$(bash scripts/postgres.sh start "$server_dir" | tail -n 1)
export APURACAO_TEST_POSTGRESQL
ctest --test-dir build --output-on-failure -j"$(nproc)"
