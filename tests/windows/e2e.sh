#!/usr/bin/env bash
# End to end under Wine on a private X server, with the real vireon.exe of BUILD_DIR (argument 1):
# the caption carries the version resource's FileVersion; two range files on the command line are
# plotted (light green rings, a blue and a red outline); a zero-length file gives the error box
# titled "vireon" (the executable's name, letters after the first in lower case) that says
# "Read beyond end of file." and names the file as given (its screenshot kept in
# BUILD_DIR/e2e/box.png), which Return closes; after the Close button the seven placement
# values are REG_DWORDs under HKCU\Software\Kestova\Vireon; a second run opens at the saved
# position; a session's end (WM_QUERYENDSESSION, then WM_ENDSESSION, sent by vireon_endsession.exe)
# saves the placement and ends the program; three files dragged from a Linux program (the Linux
# tree's drag-source helper) onto the plot arrive through Wine's XDND-to-OLE drop and replace the
# file set; a file named beyond the ANSI code page is plotted from the command line and stays in
# no writer's way while it is shown (vireon_writer.exe opens it with each sharing mode, replaces
# it, deletes it and makes it again, and the window follows); at 192 DPI the window is twice the
# size and its plot is drawn at that resolution. Every Windows program runs with a Windows
# session's environment: no DISPLAY, WAYLAND_DISPLAY or QT_ variable (scripts/windows/wine-run.sh).
# Screenshots and logs stay in BUILD_DIR/e2e.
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

for tool in Xvfb xdotool xclip convert; do
  command -v $tool >/dev/null || fail "$tool is missing"
done
# A screen large enough for the window at twice its size.
Xvfb -displayfd 3 -screen 0 2400x1800x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  [ -n "${dragsource:-}" ] && kill "$dragsource" 2>/dev/null || true
  # The prefix goes back to 96 DPI whatever happened.
  [ -n "${desktop:-}" ] && reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
poll 20 test -s "$out/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$out/display")
# (Wine passes the arguments on in the locale's encoding.)
export LC_ALL=C.UTF-8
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
# The box of the rings and spokes, which span the plot square: WIDTH HEIGHT X Y.
rings_box() { convert "$1" -fill black +opaque '#80FF80' -trim -format '%w %h %[fx:page.x] %[fx:page.y]\n' info:; }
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
width96=$WIDTH height96=$HEIGHT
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
# (xdotool matches names in any letter case; the copied text below has the title exactly.)
find_box() { box=$(xdotool search --onlyvisible --name '^vireon$' 2>/dev/null | head -n1) && [ -n "$box" ]; }
if poll 120 find_box; then
  # Its text is drawn by Qt inside the window, out of reach of Windows' window texts. Ctrl+C
  # copies a message box as Windows' own boxes do (title, text, file name, buttons), and Wine
  # hands the Windows clipboard to the X server's: that is the text the box shows.
  sleep 1
  shot box
  timeout 5 xdotool windowfocus --sync "$box" >/dev/null 2>&1 || true
  xdotool key ctrl+c
  copied() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r' >"$out/box.txt" && [ -s "$out/box.txt" ]; }
  poll 10 copied || true
  rule=---------------------------
  expected=$(printf '%s\n' "$rule" vireon "$rule" "Read beyond end of file." "$rule" \
    "$out/empty.bin" "$rule" "OK   " "$rule")
  echo "error box text: $(tr '\n' '|' <"$out/box.txt")"
  [ "$(cat "$out/box.txt")" = "$expected" ] ||
    problem "the error box reads '$(tr '\n' '|' <"$out/box.txt")', not '$(tr '\n' '|' <<<"$expected")'"
  xdotool key Return
  poll 30 bash -c "! xdotool search --onlyvisible --name '^vireon\$' >/dev/null 2>&1" ||
    problem "the error box stays after Return"
else
  problem "no error box titled 'vireon'"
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

# --- The session's end, as Windows ends it at log-off: WM_QUERYENDSESSION saves the placement
# while the program still runs (on a first run, which has saved nothing yet), then WM_ENDSESSION
# ends it.
reg delete "$key" /f >/dev/null || true
start
endsession() { "$run" "$build" "$build/vireon_endsession.exe" "$1" ' - V2021.5.5.6' 2>>"$out/endsession.log" | tr -d '\r'; }
answer=$(endsession query) || true
echo "WM_QUERYENDSESSION answered '$answer'"
[ "$answer" = 1 ] || problem "WM_QUERYENDSESSION answered '$answer', not 1 (the session may end)"
values=$(reg query "$key")
echo "$values" >"$out/registry-session.txt"
for name in FormState FormLeft FormTop FormWidth FormHeight FormClientWidth FormClientHeight; do
  grep -Eq "^ +$name +REG_DWORD +0x" <<<"$values" || problem "the session's end saved no $name"
done
kill -0 "$program" 2>/dev/null || problem "the program ended before the session did"
endsession end >/dev/null || problem "WM_ENDSESSION was not answered: $(cat "$out/endsession.log")"
if poll 30 bash -c "! kill -0 $program 2>/dev/null"; then
  wait "$program" || true
  echo "the program ended with the session"
else
  problem "the program still runs after WM_ENDSESSION"
  kill "$program" 2>/dev/null || true
fi
program=

# --- A drop from a Linux program: the host's drag-source helper (built in the Linux tree,
# $VIREON_BUILD_DIR or build/, if it is not up to date) offers three circle files over XDND; Wine
# hands the drop to the window's OLE drop target as CF_HDROP names (Z:\...), which its +xdnd
# trace shows. The file set is replaced: blue, red and green circles of ranges 150, 300 and 75,
# scaled to the largest, and nothing of the sample's outline.
linux_build=${VIREON_BUILD_DIR:-$root/build}
if VIREON_BUILD_DIR=$linux_build VIREON_BUILD_TARGETS="vireon_e2e_dragsource polargen" \
  "$root/scripts/build.sh" -DVIREON_TESTS=ON >"$out/host-build.log" 2>&1; then
  files=()
  for r in 150 300 75; do
    "$linux_build/polargen" "$out/circle-$r.bin" --records 1 --base "$r" --amplitude 0
    files+=("$out/circle-$r.bin")
  done
  WINEDEBUG=+xdnd start "$sample1"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  sleep 3
  mkdir -p "$out/home/runtime"
  chmod 700 "$out/home/runtime"
  HOME=$out/home XDG_RUNTIME_DIR=$out/home/runtime XDG_CONFIG_HOME=$out/home/.config \
    "$linux_build/tests/e2e/vireon_e2e_dragsource" "${files[@]}" >"$out/dragsource.log" 2>&1 &
  dragsource=$!
  find_source() { source_win=$(xdotool search --onlyvisible --name '^vireon-e2e drag source$' 2>/dev/null | head -n1) && [ -n "$source_win" ]; }
  poll 30 find_source || fail "no drag source window"
  xdotool windowmove "$source_win" 1000 100
  # Press on the source, move in steps onto the Polar Plot page (each step is a position
  # message and its answer), release there.
  from_x=1100 from_y=160 to_x=$((X + WIDTH / 2 + 40)) to_y=$((Y + HEIGHT / 3))
  timeout 5 xdotool mousemove --sync "$from_x" "$from_y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.5
  for step in 1 2 3 4 5 6; do
    timeout 5 xdotool mousemove --sync $((from_x + (to_x - from_x) * step / 6)) $((from_y + (to_y - from_y) * step / 6))
    sleep 0.3
  done
  timeout 5 xdotool mousemove --sync $((to_x + 1)) "$to_y"
  sleep 0.5
  xdotool mouseup 1
  poll 15 grep -q '^drop action: ' "$out/dragsource.log" || problem "the drag did not end after the button was released"
  grep -q '^drop action: copy$' "$out/dragsource.log" ||
    problem "the drop was not accepted as a copy ($(cat "$out/dragsource.log"))"
  # (Wine may write the drop's last lines after it has told the source.)
  traced() { grep -q 'xdnd:.*application found CF_HDROP' "$out/vireon-1.log" &&
    grep -q 'xdnd:.*drop succeeded' "$out/vireon-1.log"; }
  poll 10 traced ||
    problem "Wine's trace shows no CF_HDROP drop on the window's drop target (see $out/vireon-1.log)"
  # Each colour's width across the plot square below the file names at its top left: the red
  # circle (300) spans 90 per cent of it, the blue one half that and the green one a quarter; the
  # sample's outline, blue and nearly as wide as the red circle, is gone.
  dropped() {
    shot drop
    read -r plot_w plot_h plot_x plot_y < <(rings_box "$out/drop.png")
    convert "$out/drop.png" -crop "${plot_w}x$((plot_h - 50))+$plot_x+$((plot_y + 50))" +repage "$out/drop-plot.png"
    [ "$(count_colour "$out/drop-plot.png" 0 0 "$plot_w" "$plot_h" 008000)" -ge 200 ]
  }
  poll 30 dropped || true
  kill "$dragsource" 2>/dev/null || true
  wait "$dragsource" 2>/dev/null || true
  dragsource=
  widths=()
  for colour in 0000FF FF0000 008000; do
    if [ "$(count_colour "$out/drop-plot.png" 0 0 "$plot_w" "$plot_h" "$colour")" -ge 200 ]; then
      widths+=("$(convert "$out/drop-plot.png" -fill black +opaque "#$colour" -trim -format '%w' info:)")
    else
      widths+=(0)
    fi
  done
  read -r blue red green <<<"${widths[*]}"
  echo "after the drop: plot ${plot_w} wide, outlines blue $blue, red $red, green $green wide;" \
    "$(grep '^drop action' "$out/dragsource.log")"
  ratio() { [ "$2" -gt 0 ] && [ $(($1 * 100 / $2)) -ge "$3" ] && [ $(($1 * 100 / $2)) -le "$4" ]; }
  ratio "$red" "$plot_w" 85 95 || problem "after the drop the red circle is $red of $plot_w pixels wide, not 90 per cent"
  ratio "$blue" "$red" 45 55 || problem "after the drop the blue outline is $blue pixels wide, not half the red $red"
  ratio "$green" "$red" 20 30 || problem "after the drop the green circle is $green pixels wide, not a quarter of the red $red"
  close_with_button
else
  problem "the drag-source helper did not build (see $out/host-build.log)"
fi

# --- A writer beside the shown file, whose name is beyond the ANSI code page (as "Open with"
# passes it): the file is plotted; vireon_writer opens it with each sharing mode, moves a new
# file over it, deletes it (the name is free at once) and makes it again, all while it is shown
# and listed on the Raw Data page; the window follows each change. A reference circle of range
# 300 is drawn in blue; the shown file, read last, in red.
circle() { perl -e 'print pack("d<720", ($ARGV[0]) x 360, (0) x 360)' "$2" >"$1"; }
colour_width() { # FILE RRGGBB: the width of that colour's pixels, 0 when there are few
  if [ "$(count_colour "$1" 0 0 "$(identify -format '%w' "$1")" "$(identify -format '%h' "$1")" "$2")" -ge 100 ]; then
    convert "$1" -fill black +opaque "#$2" -trim -format '%w' info:
  else
    echo 0
  fi
}
# The red circle's width in per cent of the blue one's, below the names at the plot's top left.
red_per_cent() {
  shot writer
  read -r plot_w plot_h plot_x plot_y < <(rings_box "$out/writer.png")
  convert "$out/writer.png" -crop "${plot_w}x$((plot_h - 50))+$plot_x+$((plot_y + 50))" +repage "$out/writer-plot.png"
  local blue red
  blue=$(colour_width "$out/writer-plot.png" 0000FF)
  red=$(colour_width "$out/writer-plot.png" FF0000)
  [ "$blue" -gt 0 ] && echo $((red * 100 / blue)) || echo -1
}
red_near() { local got; got=$(red_per_cent); [ "$got" -ge "$1" ] && [ "$got" -le "$2" ]; }
writer() { "$run" "$build" "$build/vireon_writer.exe" "$@" 2>>"$out/writer.log" | tr -d '\r'; }
winname() { printf 'Z:%s' "${1//\//\\}"; }
reference=$out/reference.bin
shown=$out/данные-日本.bin
circle "$reference" 300
circle "$shown" 150
for r in 75 225; do circle "$out/circle-$r.bin" "$r"; done
reg delete "$key" /f >/dev/null || true
start "$(winname "$reference")" "$(winname "$shown")"
poll 20 red_near 45 55 || problem "the file named beyond the ANSI code page is not plotted (red at $(red_per_cent) per cent)"
box_shown() { xdotool search --onlyvisible --name '^vireon$' >/dev/null 2>&1; }
box_shown && problem "an error box opened for $shown"
for sharing in none read write delete all; do
  writer hold "$(winname "$shown")" $sharing || problem "the writer could not open the shown file sharing $sharing: $(tail -n1 "$out/writer.log")"
done
writer replace "$(winname "$shown")" "$(winname "$out/circle-75.bin")" ||
  problem "the writer could not move a new file over the shown one: $(tail -n1 "$out/writer.log")"
poll 20 red_near 20 30 || problem "the window did not follow the file moved over the shown one (red at $(red_per_cent) per cent)"
writer delete "$(winname "$shown")" ||
  problem "the writer could not delete the shown file: $(tail -n1 "$out/writer.log")"
poll 20 red_near -1 5 || problem "the deleted file is still drawn (red at $(red_per_cent) per cent)"
writer create "$(winname "$shown")" "$(winname "$out/circle-225.bin")" ||
  problem "the writer could not make the deleted file again: $(tail -n1 "$out/writer.log")"
poll 20 red_near 70 80 || problem "the window did not follow the file made again (red at $(red_per_cent) per cent)"
echo "writer beside the shown file: red at $(red_per_cent) per cent of the reference at the end"
box_shown && problem "an error box opened while the writer worked"
close_with_button

# --- At 192 DPI (the prefix's LogPixels, which Wine reads when its desktop starts), Qt lays the
# window out at twice its size and the plot is drawn at the screen's resolution: its rings span
# twice as many pixels, and it is no 96-DPI picture doubled (which would be made of 2x2 blocks
# of one colour, the same as itself sampled down and up again for one of the four ways the
# blocks can lie).
desktop='HKCU\Control Panel\Desktop'
reg add "$desktop" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
reg delete "$key" /f >/dev/null || true
start "$sample1" "$sample2"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 3
shot hidpi
read -r ring_w ring_h ring_x ring_y < <(rings_box "$out/hidpi.png")
read -r ring_w96 ring_h96 _ _ < <(rings_box "$out/plot.png")
least=
for shift in 0+0 1+0 0+1 1+1; do
  convert "$out/hidpi.png" -crop "${ring_w}x$ring_h+$((ring_x + ${shift%+*}))+$((ring_y + ${shift#*+}))" +repage "$out/hidpi-plot.png"
  convert "$out/hidpi-plot.png" -sample 50% -sample 200% "$out/hidpi-blocks.png"
  differing=$(compare -metric AE "$out/hidpi-plot.png" "$out/hidpi-blocks.png" null: 2>&1 || true)
  if [ -z "$least" ] || [ "$differing" -lt "$least" ]; then least=$differing; fi
done
echo "at 192 DPI: window ${WIDTH}x$HEIGHT (${width96}x$height96 at 96 DPI), rings ${ring_w}x$ring_h" \
  "(${ring_w96}x$ring_h96), $least pixels of the plot unlike 2x2 blocks"
twice() { [ $(($1 * 100 / $2)) -ge 195 ] && [ $(($1 * 100 / $2)) -le 205 ]; }
{ twice "$WIDTH" "$width96" && twice "$HEIGHT" "$height96"; } ||
  problem "at 192 DPI the window is ${WIDTH}x$HEIGHT, not twice ${width96}x$height96"
{ twice "$ring_w" "$ring_w96" && twice "$ring_h" "$ring_h96"; } ||
  problem "at 192 DPI the rings span ${ring_w}x$ring_h, not twice ${ring_w96}x$ring_h96"
[ "$least" -gt 1000 ] || problem "at 192 DPI the plot is a 96-DPI picture doubled"
close_with_button
reg delete "$desktop" /v LogPixels /f >/dev/null || true
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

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
