#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vireon with the named files (the bundled samples when none).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
if [ $# -eq 0 ]; then
  set -- "$root"/samples/*.bin
fi
exec "${VIREON_BUILD_DIR:-$root/build}/vireon" "$@"
