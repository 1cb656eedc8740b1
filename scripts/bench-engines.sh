#!/usr/bin/env bash
# The demo company's ECD and ECF on both engines, side by side: one demo
# database of the given scale and seed as an SQLite file and on a throwaway
# PostgreSQL server (scripts/postgres.sh, tuned for speed rather than
# durability), each filled by `apuracao init-db --demo` (timed) and generated
# by bench_ecd and bench_ecf; each book's two files must be byte-identical.
# Expects a build in build/ (scripts/build.sh).
#
#   scripts/bench-engines.sh [SCALE [SEED]]     defaults: 10 and 1
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-10}
seed=${2:-1}
bin=build/bin
work=$(mktemp -d /tmp/apuracao-bench.XXXXXX)
server_dir=$(mktemp -d /tmp/apuracao-bench-pg.XXXXXX)
trap 'bash scripts/postgres.sh stop "$server_dir"; rm -rf "$work"' EXIT
server=$(bash scripts/postgres.sh start "$server_dir" | tail -n 1)
psql "$server" -q -c "CREATE DATABASE bench_demo" >/dev/null
sqlite_db=$work/demo.db
postgresql_db="${server/dbname=postgres/dbname=bench_demo}"

seconds_since() { local ms=$(( ($(date +%s%N) - $1) / 1000000 )); printf '%d.%03d' $((ms / 1000)) $((ms % 1000)); }

for db in "$sqlite_db" "$postgresql_db"; do
  engine=sqlite
  [ "$db" = "$postgresql_db" ] && engine=postgresql
  start=$(date +%s%N)
  "$bin/apuracao" init-db "$db" --demo --scale "$scale" --seed "$seed" >/dev/null
  echo "$engine: init-db --demo --scale $scale: $(seconds_since "$start") s"
  "$bin/bench_ecd" --db "$db"
  "$bin/bench_ecf" --db "$db"
  for book in ecd ecf; do
    start=$(date +%s%N)
    "$bin/apuracao" "$book" --db "$db" --assessment 1 --out "$work/$book-$engine.txt" >/dev/null
    echo "$engine: apuracao $book: $(seconds_since "$start") s"
  done
done
for book in ecd ecf; do
  if cmp -s "$work/$book-sqlite.txt" "$work/$book-postgresql.txt"; then
    echo "$book: the two files are byte-identical ($(wc -l <"$work/$book-sqlite.txt") lines)"
  else
    echo "$book: the two files differ" >&2
    exit 1
  fi
done
