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

# The main window loaded on the demo settings, saved as a picture. Without a display the
# offscreen platform draws it.
plataforma=${QT_QPA_PLATFORM:-}
if [ -z "$plataforma" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  plataforma=offscreen
fi
captura="$demo/janela_principal.png"
if [ -n "$plataforma" ]; then
  WINDIR="$demo" QT_QPA_PLATFORM="$plataforma" "$raiz/build/vortelo" --captura "$captura"
else
  WINDIR="$demo" "$raiz/build/vortelo" --captura "$captura"
fi
if [ -f "$captura" ]; then
  echo "Janela principal: $captura"
else
  # A Vortelo already running for this user makes the second start end silently.
  echo "Janela principal não capturada (outro Vortelo aberto?)" >&2
  exit 1
fi
