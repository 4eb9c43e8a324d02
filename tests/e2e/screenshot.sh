#!/usr/bin/env bash
# The README's picture is what scripts/screenshot.sh draws now, from what ./run.sh shows: the
# script runs on the built program, and its picture is docs/screenshot.png pixel for pixel (after
# a change to the window, run the script to make the picture again). It shows every sample, each
# named by its full path.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${VIREON:?}" "${E2E_ARTIFACTS:?}"
rm -rf "$E2E_ARTIFACTS"
mkdir -p "$E2E_ARTIFACTS"
[ -f /usr/share/wine/fonts/tahoma.ttf ] ||
    { echo "SKIP: fonts-wine is not installed: the picture is of the window in its Tahoma"; exit 77; }
shot=$E2E_ARTIFACTS/screenshot.png
status=0
VIREON=$VIREON "$root/scripts/screenshot.sh" "$shot" >"$E2E_ARTIFACTS/screenshot.log" || status=$?
cat "$E2E_ARTIFACTS/screenshot.log"
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || { echo "FAIL: scripts/screenshot.sh ended with status $status" >&2; exit 1; }
samples=$(find "$root/samples" -name '*.bin' | wc -l)
grep -q "the window on $samples samples" "$E2E_ARTIFACTS/screenshot.log" ||
    { echo "FAIL: the picture is not of the $samples samples" >&2; exit 1; }
differing=$(compare -metric AE "$root/docs/screenshot.png" "$shot" "$E2E_ARTIFACTS/difference.png" 2>&1) || true
if [ "$differing" != 0 ]; then
    echo "FAIL: docs/screenshot.png is not what scripts/screenshot.sh draws now ($differing pixels" \
        "differ; the new picture and the difference are in $E2E_ARTIFACTS)" >&2
    exit 1
fi
echo "-- passed"
