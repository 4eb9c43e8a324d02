#!/usr/bin/env bash
# Regenerates the bundled sample range files with the project's generator (build it first).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
gen=${1:-$here/../build/polargen}
"$gen" "$here/polardata.bin" --records 3 --base 180 --amplitude 70 --lobes 3
"$gen" "$here/polardata-north.bin" --records 2 --base 120 --amplitude 50 --lobes 2 --phase 40
"$gen" "$here/polardata-coast.bin" --records 1 --base 220 --amplitude 40 --lobes 5 --phase 100
