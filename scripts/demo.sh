#!/usr/bin/env bash
# The main job on the embedded default: builds, creates the demo ERP database
# and writes what the module produces from it into out/: the ECD file of the
# demo company's closed assessment and its ECF file, each with the line count
# of each block.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p out
rm -f out/demo.db out/demo.db-wal out/demo.db-shm
./build/bin/apuracao init-db out/demo.db --demo
./build/bin/apuracao list --db out/demo.db
echo "Demo database: out/demo.db"

# The first closed assessment of the list (tab-separated: key, company, dates, state).
assessment=$(./build/bin/apuracao list --db out/demo.db | awk -F'\t' '$5 == "fechada" { print $1; exit }')
# Records per block of a SPED file, blocks in the file's order (the block is
# the first character of the record code).
lines_per_block() {
  awk -F'|' '/^\|/ { block = substr($2, 1, 1); if (!(block in lines)) order[++blocks] = block; lines[block]++ }
    END { for (i = 1; i <= blocks; i++) printf "  block %s: %d lines\n", order[i], lines[order[i]] }' "$1"
}
ecd=$(./build/bin/apuracao ecd --db out/demo.db --assessment "$assessment" --out out/ECD.txt --store)
echo "ECD file: $ecd"
lines_per_block "$ecd"
ecf=$(./build/bin/apuracao ecf --db out/demo.db --assessment "$assessment" --out out/ECF.txt --store)
echo "ECF file: $ecf"
lines_per_block "$ecf"
echo "Open the windows on it: build/bin/quilvane-host --db out/demo.db"
