#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
# g++ brings the sanitizer runtimes of CI's second build as well (libasan8, libubsan1).
set -euo pipefail
pacotes=(cmake ninja-build g++ make pkg-config qt6-base-dev libgl-dev libsqlite3-dev sqlite3 unixodbc-dev unixodbc
         tdsodbc libsqliteodbc libgtest-dev libgmock-dev locales)
faltam=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
[ ${#faltam[@]} -eq 0 ] && exit 0
echo "Installing: ${faltam[*]}"
sudo_=""
[ "$(id -u)" -ne 0 ] && sudo_="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo_ apt-get install -y --no-install-recommends "${faltam[@]}"; then
  $sudo_ apt-get update
  $sudo_ apt-get install -y --no-install-recommends "${faltam[@]}"
fi
