#!/usr/bin/env bash
# The main job on the embedded default: builds, creates the demo ERP database
# and writes what the module produces from it into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p out
rm -f out/demo.db out/demo.db-wal out/demo.db-shm
./build/bin/apuracao init-db out/demo.db --demo
./build/bin/apuracao list --db out/demo.db
echo "Demo database: out/demo.db"
