#!/usr/bin/env bash
# Builds everything and runs every test (VORTELO_SANITIZADORES=1: the sanitizer build in build-san/).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/compilar.sh"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
pasta="$raiz/build"
[ "${VORTELO_SANITIZADORES:-0}" = 1 ] && pasta="$raiz/build-san"
cd "$pasta"
# The time-out only catches a hung test: the fault sweeps take a few minutes under the sanitizers on a
# busy machine.
ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 900
