#!/usr/bin/env bash
# The main job on the embedded default: builds, creates the demo ERP database
# and writes what the module produces from it into out/: the ECD file of the
# demo company's closed assessment, with the line count of each block.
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
ecd=$(./build/bin/apuracao ecd --db out/demo.db --assessment "$assessment" --out out/ECD.txt --store)
echo "ECD file: $ecd"
# Records per block (the block is the first character of the record code).
awk -F'|' '/^\|/ { lines[substr($2, 1, 1)]++ }
  END { split("0 I J K 9", order, " ")
        for (i = 1; i <= 5; i++) if (order[i] in lines) printf "  block %s: %d lines\n", order[i], lines[order[i]] }' "$ecd"
echo "Open the windows on it: build/bin/quilvane-host --db out/demo.db"
