#!/usr/bin/env bash
# Configures and builds the release tree in build/ (or $VIREON_BUILD_DIR): every target, or only
# those named in $VIREON_BUILD_TARGETS (space-separated). Arguments go to the configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VIREON_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREON_WERROR=ON "$@" >/dev/null
targets=()
for target in ${VIREON_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
