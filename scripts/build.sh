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
  # Measured on a loaded 2-core machine (see the README): 6.5 minutes for the program alone,
  # 15.5 for everything, that is about 13 and 31 minutes of one core.
  core_minutes=13
  [ -z "${VIREON_BUILD_TARGETS:-}" ] && core_minutes=31
  step "building $what from scratch with $jobs jobs (about $(( (core_minutes + jobs - 1) / jobs )) minutes; later builds only redo what changed)"
else
  step "building $what with $jobs jobs (only what changed)"
fi
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
step "built $what in $build"
