#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/compilar.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
cd "$raiz/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
