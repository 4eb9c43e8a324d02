#!/usr/bin/env bash
# Makes the README's picture (docs/screenshot.png) from what `./run.sh` shows: the built program
# started as run.sh starts it, on every bundled sample named by its full path, on an X server of
# its own (Xvfb at 96 dpi, no window manager, so the picture is the window's client area). The
# samples are copied to /tmp/vireon/samples first, so that the names on the plot are the same
# whichever folder the tree is in. The pointer stays off the window, so the readout is empty.
#
# Usage: scripts/screenshot.sh [OUT.png]   (default docs/screenshot.png)
#   VIREON: the program (default build/vireon, which ./run.sh builds).
# Exit status 77 when Xvfb, xdotool or ImageMagick is missing (scripts/install-deps.sh --test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshot.png}
program=${VIREON:-$root/build/vireon}
readonly TITLE='^Vireon - from Kestova - V'
readonly SAMPLES=/tmp/vireon/samples

for tool in Xvfb xdotool import convert compare flock; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
[ -x "$program" ] || { echo "no program $program: build it first (./run.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vireon-screenshot.XXXXXX")
pids=()
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The fixed folder is shared: one run at a time fills it.
exec 9>/tmp/vireon-screenshot.lock
flock 9
rm -rf "$SAMPLES"
mkdir -p "$SAMPLES"
cp "$root"/samples/*.bin "$SAMPLES"/

# A home of its own, so that no saved placement or choice of the user's is read or written, and
# the display as designed: 96 dpi, no scaling, no theme.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
  QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME SESSION_MANAGER XDG_CURRENT_DESKTOP DESKTOP_SESSION

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^[0-9][0-9]*$' "$work/display" && break
  sleep 0.1
done
grep -q '^[0-9][0-9]*$' "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
xdotool mousemove 1279 1023

# As run.sh starts it with no files named: the samples in the order the shell lists them.
(cd "$work" && exec "$program" "$SAMPLES"/*.bin) >"$work/vireon.log" 2>&1 &
pids+=($!)
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear: $(cat "$work/vireon.log")" >&2; exit 1; }

# Grabbed once it has stayed the same for a second: the first reloads have drawn it.
previous='' same=0
for i in $(seq 80); do
  sleep 0.25
  import -window "$window" "$work/shot-$i.png"
  if [ -n "$previous" ] &&
    [ "$(compare -metric AE "$previous" "$work/shot-$i.png" null: 2>&1 || true)" = 0 ]; then
    same=$((same + 1))
  else
    same=0
  fi
  previous=$work/shot-$i.png
  if [ "$same" -ge 4 ]; then
    # The same bytes for the same picture: no time stamps, no alpha.
    convert "$work/shot-$i.png" -alpha off -strip -define png:exclude-chunks=date,time \
      "PNG24:$work/out.png"
    mkdir -p "$(dirname "$out")"
    mv "$work/out.png" "$out"
    echo "==> $out: the window on $(find "$SAMPLES" -name '*.bin' | wc -l) samples"
    exit 0
  fi
done
echo "the window did not settle within 20 s" >&2
exit 1
