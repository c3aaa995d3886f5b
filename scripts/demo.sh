#!/usr/bin/env bash
# Builds, creates fresh demo ERP and WMS databases with their INI file under build/demo/ and runs
# the main job on them.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/compilar.sh"
demo="$raiz/build/demo"
rm -rf "$demo"
mkdir -p "$demo"
"$raiz/build/criar_bases" "$demo" --demo
