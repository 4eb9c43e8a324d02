#!/usr/bin/env bash
# Placement as a desktop user sees it, with or without a window manager (E2E_WINDOW_MANAGER): the
# saved left and top are the outer frame's, and every run puts the frame exactly there. First run
# at 0,0 with the title bar on the screen and the outer minimum of 543x624 from the start; moved
# and closed (Alt+F4 under a window manager), reopened several times without creeping; closed
# maximised; started with a position whose title bar would be on no screen.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin
readonly SCREEN_W=1280

stored() { sed -n "s/^$1=//p" "$SETTINGS_FILE" | tr -d '\r'; }

# open_window NAME: starts the program and waits until its window is placed and framed; WIN is
# its id.
open_window() {
    start_vireon "$1"
    WIN=$(wait_window "$MAIN_TITLE_PATTERN")
    poll 10 placed || fail "$1: the window was not placed and framed within 10 s"
    note "$1: frame at $FRAME_X,$FRAME_Y size ${FRAME_W}x$FRAME_H (title bar $FRAME_TOP high)"
}
# True once the frame is known (under a window manager) and two looks agree.
placed() {
    local before
    frame_geometry "$WIN"
    [ -z "$WINDOW_MANAGER" ] || [ "$FRAME_TOP" -gt 0 ] || return 1
    before="$FRAME_X $FRAME_Y $FRAME_W $FRAME_H"
    sleep 0.3
    frame_geometry "$WIN"
    [ "$before" = "$FRAME_X $FRAME_Y $FRAME_W $FRAME_H" ]
}
# close_window NAME: closes it as a user does (Alt+F4 on a desktop, else the Close button) and
# waits for the program to end.
close_window() {
    if [ -n "$WINDOW_MANAGER" ]; then
        xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
        xdotool key --clearmodifiers alt+F4
    else
        click_close_button "$WIN"
    fi
    wait_exit "$VIREON_PID" "$WAIT_EXIT"
    [ "$EXIT_STATUS" -eq 0 ] || problem "$1 ended with status $EXIT_STATUS"
}
expect_frame_at() {
    [ "$FRAME_X,$FRAME_Y" = "$2,$3" ] || problem "$1: frame at $FRAME_X,$FRAME_Y, expected $2,$3"
}
expect_stored() {
    [ "$(stored FormLeft),$(stored FormTop)" = "$2,$3" ] ||
        problem "$1: stored $(stored FormLeft),$(stored FormTop), expected $2,$3"
}

open_window first-run
expect_frame_at "first run" 0 0
[ "$FRAME_W" -eq 543 ] || problem "first run: outer width $FRAME_W, not the minimum 543"
# Shrinking stops at the outer minimum (which the window manager holds it to).
shrunk() { frame_geometry "$WIN" && [ "${FRAME_W}x$FRAME_H" = "543x624" ]; }
if [ -n "$WINDOW_MANAGER" ]; then
    xdotool windowsize "$WIN" 100 100
    poll 10 shrunk || problem "first run: shrunk to ${FRAME_W}x$FRAME_H, not the outer minimum 543x624"
fi

# Moved as a user drags it; whatever the window manager made of the move is what counts.
xdotool windowmove "$WIN" 299 180
moved() { frame_geometry "$WIN" && [ "$FRAME_X,$FRAME_Y" != "0,0" ] && placed; }
poll 10 moved || fail "the window did not move"
left=$FRAME_X top=$FRAME_Y
note "moved: frame at $left,$top"
close_window "first run"
expect_stored "first run" "$left" "$top"

for run in 2 3 4; do
    open_window "run-$run"
    expect_frame_at "run $run" "$left" "$top"
    close_window "run $run"
    expect_stored "run $run" "$left" "$top"
done

if [ -n "$WINDOW_MANAGER" ]; then
    # Maximised with a double click on the title bar, closed so; the next run opens at the stored
    # position, in the normal state, with its title bar on the screen.
    open_window maximise
    pointer_to $((FRAME_X + FRAME_W / 2)) $((FRAME_Y + FRAME_TOP / 2))
    xdotool click --repeat 2 --delay 80 1
    maximised() { frame_geometry "$WIN" && [ "$FRAME_W" -eq "$SCREEN_W" ] && placed; }
    poll 10 maximised || fail "the window was not maximised (outer width $FRAME_W)"
    close_window "maximised run"
    [ "$(stored FormState)" = 2 ] || problem "maximised close stored FormState $(stored FormState)"
    left=$(stored FormLeft) top=$(stored FormTop)
    # A maximised frame may stand a border's width off the screen's edge (-1,-1 under openbox);
    # reopened, its title bar is brought wholly onto the screen.
    ((left >= 0)) || left=0
    ((top >= 0)) || top=0
    open_window after-maximised
    expect_frame_at "after a maximised close" "$left" "$top"
    [ "$FRAME_Y" -ge 0 ] || problem "after a maximised close: the title bar is off the screen"
    [ "$FRAME_W" -lt "$SCREEN_W" ] || problem "after a maximised close: still maximised"
    close_window "run after the maximised one"
fi

# A position whose title bar is on no screen (a monitor unplugged) is brought onto the screen.
sed -i -e 's/^FormLeft=.*/FormLeft=5000/' -e 's/^FormTop=.*/FormTop=-3000/' "$SETTINGS_FILE"
open_window off-screen
# Against the right edge of the screen, give or take the frame's border, which is not known
# before the window is mapped.
[ "$FRAME_Y" -eq 0 ] && [ "$FRAME_X" -ge 0 ] && within $((FRAME_X + FRAME_W)) $((SCREEN_W - 4)) $((SCREEN_W + 4)) ||
    problem "saved 5000,-3000: frame at $FRAME_X,$FRAME_Y (${FRAME_W}x$FRAME_H), not on the screen"
close_window "off-screen run"
e2e_end
