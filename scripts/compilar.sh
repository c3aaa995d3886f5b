#!/usr/bin/env bash
# Configures and builds into build/ (inside the checkout).
# VORTELO_WERROR=1: warnings are errors (CI). VORTELO_SANITIZADORES=1: the address and
# undefined-behaviour sanitizer build, into build-san/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/dependencias.sh"
opcoes=(-G Ninja "-DVORTELO_WERROR=${VORTELO_WERROR:-0}")
if [ "${VORTELO_SANITIZADORES:-0}" = 1 ]; then
  pasta="$raiz/build-san"
  # Assertions on; -O1 with line tables only builds much faster and still finds the same faults.
  opcoes+=(-DVORTELO_SANITIZADORES=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
else
  pasta="$raiz/build"
  opcoes+=(-DVORTELO_SANITIZADORES=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$raiz" -B "$pasta" "${opcoes[@]}" >/dev/null
cmake --build "$pasta" -j "$(nproc)"
