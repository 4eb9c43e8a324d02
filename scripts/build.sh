#!/usr/bin/env bash
# Configures and builds the release tree in build/ (or $VIREON_BUILD_DIR): every target, or only
# those named in $VIREON_BUILD_TARGETS (space-separated). Arguments go to the configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VIREON_BUILD_DIR:-$root/build}
step() { echo "==> $*"; }
fresh=yes
[ -f "$build/build.ninja" ] && fresh=no
step "configuring the release build in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREON_WERROR=ON "$@" >/dev/null
targets=()
for target in ${VIREON_BUILD_TARGETS:-}; do
  targets+=(--target "$target")
done
jobs=$(nproc)
what=${VIREON_BUILD_TARGETS:-everything}
if [ "$fresh" = yes ]; then
  # About 13 minutes of one core for the program alone, four times that for everything.
  core_minutes=13
  [ -z "${VIREON_BUILD_TARGETS:-}" ] && core_minutes=52
  step "building $what from scratch with $jobs jobs (about $(( (core_minutes + jobs - 1) / jobs )) minutes; later builds only redo what changed)"
else
  step "building $what with $jobs jobs (only what changed)"
fi
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
step "built $what in $build"
