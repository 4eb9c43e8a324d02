#!/usr/bin/env bash
# End to end under Wine on a private X server, with the real vireon.exe of BUILD_DIR (argument 1):
# the caption carries the version resource's FileVersion; two range files on the command line are
# plotted (light green rings, a blue and a red outline); a zero-length file gives the error box
# titled "Vireon" (its screenshot kept in BUILD_DIR/e2e/box.png), which Return closes; after the Close button the seven placement
# values are REG_DWORDs under HKCU\Software\Kestova\Vireon; a second run opens at the saved
# position. Screenshots and logs stay in BUILD_DIR/e2e.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: e2e.sh BUILD_DIR}" && pwd)
out=$build/e2e
rm -rf "$out"
mkdir -p "$out"
run=$root/scripts/windows/wine-run.sh
export WINEPREFIX=${WINEPREFIX:-$build/wine}
key='HKCU\Software\Kestova\Vireon'
failures=0

problem() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
poll() { # SECONDS COMMAND...: until the command succeeds
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.5
  done
}

for tool in Xvfb xdotool convert; do
  command -v $tool >/dev/null || fail "$tool is missing"
done
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
poll 20 test -s "$out/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$out/display")
unset QT_QPA_PLATFORM
# A Wine server left running by the core tests keeps the desktop they made, which has no X
# display: windows made on it never show. A fresh one makes its desktop on this display.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

reg() { "$run" "$build" reg "$@" 2>/dev/null | tr -d '\r'; }
reg delete "$key" /f >/dev/null || true

# Starts vireon.exe with the given arguments; sets `program` and `window`.
start() {
  "$run" "$build" "$build/vireon.exe" "$@" >"$out/vireon-$#.log" 2>&1 &
  program=$!
  window=
  find_main() { window=$(xdotool search --onlyvisible --name ' - V' 2>/dev/null | head -n1) && [ -n "$window" ]; }
  poll 300 find_main || fail "no main window (see $out)"
}
# Closes the window with its Close button, which has the focus when the window opens.
close_with_button() {
  timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  xdotool key space
  poll 30 bash -c "! kill -0 $program 2>/dev/null" || fail "the program did not end after Close"
  wait "$program" || true
  program=
}
shot() { import -window root "$out/$1.png"; }
count_colour() { # FILE X Y W H RRGGBB
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -ci "#$6" || true
}

# --- First run: two files plotted, caption with the version.
sample1=$root/samples/$(ls "$root/samples" | grep -m1 '\.bin$')
sample2=$root/samples/$(ls "$root/samples" | grep '\.bin$' | sed -n 2p)
start "$sample1" "$sample2"
title=$(xdotool getwindowname "$window")
echo "caption: $title"
[[ $title == *" - V2021.5.5.6" ]] || problem "caption '$title' does not end in ' - V2021.5.5.6'"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 3
shot plot
rings=$(count_colour "$out/plot.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 80FF80)
blue=$(count_colour "$out/plot.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 0000FF)
red=$(count_colour "$out/plot.png" "$X" "$Y" "$WIDTH" "$HEIGHT" FF0000)
echo "window ${WIDTH}x$HEIGHT at $X,$Y: ring pixels $rings, blue $blue, red $red"
[ "$rings" -gt 500 ] || problem "no green rings on the plot"
[ "$blue" -gt 200 ] || problem "no blue outline on the plot"
[ "$red" -gt 200 ] || problem "no red outline on the plot"
close_with_button

values=$(reg query "$key")
echo "$values" >"$out/registry-1.txt"
for name in FormState FormLeft FormTop FormWidth FormHeight FormClientWidth FormClientHeight; do
  grep -Eq "^ +$name +REG_DWORD +0x" <<<"$values" || problem "no REG_DWORD $name under $key"
done
order=$(awk '$2 == "REG_DWORD" && $1 ~ /^Form/ { printf "%s ", $1 }' <<<"$values")
echo "placement values: $order"

# --- A zero-length file: the error box.
: >"$out/empty.bin"
"$run" "$build" "$build/vireon.exe" "$out/empty.bin" >"$out/vireon-empty.log" 2>&1 &
program=$!
box=
find_box() { box=$(xdotool search --onlyvisible --name '^Vireon$' 2>/dev/null | head -n1) && [ -n "$box" ]; }
if poll 120 find_box; then
  # Its text is drawn by Qt inside the window, out of reach of Windows' window texts; the
  # screenshot is kept for a look.
  sleep 1
  shot box
  timeout 5 xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  poll 30 bash -c "! xdotool search --onlyvisible --name '^Vireon\$' >/dev/null 2>&1" ||
    problem "the error box stays after Return"
else
  problem "no error box titled 'Vireon'"
fi
window=
find_main() { window=$(xdotool search --onlyvisible --name ' - V' 2>/dev/null | head -n1) && [ -n "$window" ]; }
poll 30 find_main && close_with_button

# --- A saved position is where the second run opens.
reg add "$key" /v FormLeft /t REG_DWORD /d 300 /f >/dev/null
reg add "$key" /v FormTop /t REG_DWORD /d 200 /f >/dev/null
start
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "second run at $X,$Y"
# The X window is the client area: the frame's left and top are a border and a title bar away.
{ [ "$X" -ge 300 ] && [ "$X" -le 320 ] && [ "$Y" -ge 200 ] && [ "$Y" -le 240 ]; } ||
  problem "the second run opened at $X,$Y, not at the saved 300,200"
close_with_button
values=$(reg query "$key")
echo "$values" >"$out/registry-2.txt"
grep -Eq '^ +FormLeft +REG_DWORD +0x12c$' <<<"$values" || problem "FormLeft is not 300 after the second run"

# --- vireon-render.exe against the Linux renderer (build/ or $VIREON_LINUX_RENDER): the same
# picture but for the rasterisation of the names' letters.
linux_render=${VIREON_LINUX_RENDER:-$root/build/vireon-render}
if [ -x "$linux_render" ]; then
  "$run" "$build" "$build/vireon-render.exe" -o "$(printf 'Z:%s' "${out//\//\\}")\\windows.png" \
    "$sample1" "$sample2" >"$out/render.log" 2>&1 || problem "vireon-render.exe failed: $(cat "$out/render.log")"
  "$linux_render" -o "$out/linux.png" "$sample1" "$sample2"
  # The plot square is the same picture: rings, spokes, outlines and centre pixel for pixel, the
  # names written at its top left in the system's own rendering of the typeface. The legend band
  # below it is as high as the typeface's lines, which the two systems measure differently.
  side=$(identify -format '%w' "$out/linux.png")
  for system in windows linux; do
    convert "$out/$system.png" -crop "${side}x$side+0+0" +repage "$out/$system-plot.png"
    convert "$out/$system.png" -crop "${side}x$((side - 40))+0+40" +repage "$out/$system-below-names.png"
  done
  differing=$(compare -metric AE "$out/windows-plot.png" "$out/linux-plot.png" "$out/render-diff.png" 2>&1 || true)
  below=$(compare -metric AE "$out/windows-below-names.png" "$out/linux-below-names.png" null: 2>&1 || true)
  echo "vireon-render: $differing of $((side * side)) pixels of the plot differ between Windows and Linux" \
    "($below below the names); pictures $(identify -format '%wx%h' "$out/windows.png") and" \
    "$(identify -format '%wx%h' "$out/linux.png")"
  [ "$below" = 0 ] || problem "the Windows and Linux plots differ in $below pixels below the names"
  svg=$("$run" "$build" "$build/vireon-render.exe" -o x.svg "$sample1" 2>&1 | tr -d '\r') && status=0 || status=$?
  [ "$status" -eq 2 ] && grep -q "SVG is not available in this build" <<<"$svg" ||
    problem "vireon-render.exe -o x.svg: status $status, '$svg'"
fi

[ $failures -eq 0 ] || exit 1
echo "Windows end-to-end: all checks passed"
