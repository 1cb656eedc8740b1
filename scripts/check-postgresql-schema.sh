#!/usr/bin/env bash
# Checks the PostgreSQL ERP schema (platform/erp/schema-postgresql) on a
# throwaway cluster: starts one, loads the scripts in name order in one
# transaction, as a new ERP database is created; compares its tables, columns,
# keys, indexes and triggers with the embedded schema; then runs the behaviour
# checks of check-postgresql-schema/checks.sql on a session that ran
# connection/session_tables.sql, as the connection does. The cluster is stopped
# and removed however the run ends. Non-zero on the first difference.
# PG_BIN: the server's programs (default /usr/lib/postgresql/15/bin).
# PG_USER: the account the cluster runs as when this runs as root (default postgres).
set -euo pipefail
cd "$(dirname "$0")/.."
checks=scripts/check-postgresql-schema
schema=platform/erp/schema-postgresql
pg_bin=${PG_BIN:-/usr/lib/postgresql/15/bin}

work=$(mktemp -d /tmp/erp-pg-check.XXXXXX)
# The server refuses to run as root.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  owner=${PG_USER:-postgres}
  if ! id "$owner" >/dev/null 2>&1; then
    echo "check-postgresql-schema: no account $owner to run the cluster as; set PG_USER" >&2
    rm -rf "$work"
    exit 2
  fi
  chown "$owner" "$work"
  as_owner=(runuser -u "$owner" --)
fi
cleanup() {
  if [ -f "$work/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"${as_owner[@]}" "$pg_bin/initdb" -D "$work/data" -A trust -U erp -E UTF8 --locale=C.UTF-8 >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log" >&2; exit 1; }
"${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
  -o "-k $work -c listen_addresses='' -c fsync=off" start >/dev/null ||
  { cat "$work/server.log" >&2; exit 1; }

export PGOPTIONS="-c client_min_messages=warning"
psql=(psql -X -q -h "$work" -U erp -v ON_ERROR_STOP=1)
"${psql[@]}" -d postgres -c "CREATE DATABASE erp"
scripts=()
for file in "$schema"/*.sql; do scripts+=(-f "$file"); done
"${psql[@]}" -d erp --single-transaction "${scripts[@]}"
echo "check-postgresql-schema: $((${#scripts[@]} / 2)) schema scripts loaded"

python3 "$checks/compare_structure.py" -h "$work" -U erp -d erp

# One session: the session tables are TEMP tables (run twice: harmless again).
"${psql[@]}" -d erp -At \
  -c "\\copy VERSAO_LEIAUTE_SPED FROM 'platform/erp/reference/versao_leiaute_sped.csv' WITH (FORMAT csv, HEADER)" \
  -f "$schema/connection/session_tables.sql" -f "$schema/connection/session_tables.sql" \
  -f "$checks/checks.sql"
echo "check-postgresql-schema: passed"
