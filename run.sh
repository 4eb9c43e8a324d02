#!/usr/bin/env bash
# Installs what building and running need, builds the program, and starts Vireon with the named
# files (the bundled samples when none).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
VIREON_BUILD_TARGETS=vireon "$root/scripts/build.sh" -DVIREON_TESTS=OFF
if [ $# -eq 0 ]; then
  set -- "$root"/samples/*.bin
  echo "==> starting Vireon with the $# sample files"
else
  echo "==> starting Vireon with $# file(s)"
fi
exec "${VIREON_BUILD_DIR:-$root/build}/vireon" "$@"
