#!/usr/bin/env bash
# Configures and builds the release tree in build/ (or $VIREON_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VIREON_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREON_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
