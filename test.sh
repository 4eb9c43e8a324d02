#!/usr/bin/env bash
# Installs what building and the tests need, builds everything, and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh" --test
"$root/scripts/build.sh" -DVIREON_TESTS=ON
cd "${VIREON_BUILD_DIR:-$root/build}"
echo "==> running the tests headless (ctest${*:+ $*})"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 "$@"
