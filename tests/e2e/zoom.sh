#!/usr/bin/env bash
# Zoom and pan with the real mouse and keyboard under openbox: two notches of the wheel zoom
# about the pointer (the centre cross moves away from it by 1.25 × 1.25), a drag with the left
# button moves the plot with the pointer, a double-click brings back the design's picture, and
# + and Ctrl+0 zoom about the centre and back.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

start_vireon vireon polardata.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
plot_shown() {
    shot shown
    find_plot "$SHOT" && [ "$(count "$PLOT_PIXELS" $BLUE_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" plot_shown || fail "the plot of the sample did not appear"
plot_centre
area="${PLOT_W}x${PLOT_H}+${PLOT_X}+${PLOT_Y}"
note "plot at $PLOT_X,$PLOT_Y size ${PLOT_W}x$PLOT_H"
xdotool windowfocus --sync "$win" 2>/dev/null || true
# The pointer rests off the window while the design's picture is kept.
pointer_to $((WIN_X + WIN_W + 50)) $((WIN_Y + 20))
poll "$WAIT_PICTURE" settled designed "$area" || fail "the plot did not settle"
cp "$E2E_ARTIFACTS/designed.png" "$E2E_ARTIFACTS/design.png"

# cross NAME: the centre of the centre cross (its arms' extent) on a fresh screenshot of the
# plot, as CROSS_X CROSS_Y; false while no cross is drawn.
cross() {
    local box x0 y0 x1 y1 n
    shot "$1"
    pixels "$SHOT" "$PLOT_X" "$PLOT_Y" "$PLOT_W" "$PLOT_H" white >"$E2E_ARTIFACTS/$1.txt"
    box=$(bbox "$E2E_ARTIFACTS/$1.txt" $CROSS_RGB)
    [ -n "$box" ] || return 1
    read -r x0 y0 x1 y1 n <<<"$box"
    CROSS_X=$(((x0 + x1) / 2)) CROSS_Y=$(((y0 + y1) / 2))
}
# cross_near NAME X Y: true once the cross stands within 2 pixels of X,Y.
cross_near() {
    cross "$1" || return 1
    [ $((CROSS_X - $2)) -ge -2 ] && [ $((CROSS_X - $2)) -le 2 ] &&
        [ $((CROSS_Y - $3)) -ge -2 ] && [ $((CROSS_Y - $3)) -le 2 ]
}
cross designed-cross || fail "no centre cross on the plot"
cx=$CROSS_X cy=$CROSS_Y
note "cross at $cx,$cy"

# Two notches up over a point up and left of the centre: everything moves away from it.
px=$((PLOT_X + PLOT_W / 4)) py=$((PLOT_Y + PLOT_H / 3))
pointer_to "$px" "$py"
sleep 0.2
xdotool click 4
sleep 0.2
xdotool click 4
want_x=$(awk -v p="$px" -v c="$cx" 'BEGIN { printf "%d", p + (c - p) * 1.5625 }')
want_y=$(awk -v p="$py" -v c="$cy" 'BEGIN { printf "%d", p + (c - p) * 1.5625 }')
poll 10 cross_near zoomed "$want_x" "$want_y" ||
    problem "after two notches the cross is at ${CROSS_X:-?},${CROSS_Y:-?}, not $want_x,$want_y"

# A drag moves the plot with the pointer.
xdotool mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove --sync $((px + 10 * step)) $((py + 8 * step))
    sleep 0.1
done
xdotool mouseup 1
poll 10 cross_near panned $((want_x + 40)) $((want_y + 32)) ||
    problem "after the drag the cross is at ${CROSS_X:-?},${CROSS_Y:-?}, not $((want_x + 40)),$((want_y + 32))"

# A double-click: the design's picture again, pixel for pixel.
xdotool click --repeat 2 --delay 60 1
pointer_to $((WIN_X + WIN_W + 50)) $((WIN_Y + 20))
poll 10 cross_near reset "$cx" "$cy" || problem "after the double-click the cross is at $CROSS_X,$CROSS_Y"
poll "$WAIT_PICTURE" settled reset-plot "$area" || fail "the plot did not settle after the reset"
changed "$E2E_ARTIFACTS/design.png" "$E2E_ARTIFACTS/reset-plot.png" &&
    problem "after the double-click the plot is not the design's"

# The keys: + zooms about the centre (the cross stays, the picture changes), Ctrl+0 resets.
xdotool key plus
poll 10 settled plus "$area" || fail "the plot did not settle after +"
cross plus-cross
[ "$CROSS_X,$CROSS_Y" = "$cx,$cy" ] || problem "+ moved the cross to $CROSS_X,$CROSS_Y"
changed "$E2E_ARTIFACTS/design.png" "$E2E_ARTIFACTS/plus.png" || problem "+ did not zoom"
xdotool key ctrl+0
poll 10 settled ctrl0 "$area" || fail "the plot did not settle after Ctrl+0"
changed "$E2E_ARTIFACTS/design.png" "$E2E_ARTIFACTS/ctrl0.png" &&
    problem "after Ctrl+0 the plot is not the design's"

xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Alt+F4"
e2e_end
