#!/usr/bin/env bash
# Placement across runs: moved to 300,200 (and resized) with xdotool, closed with its Close button;
# the settings file holds the seven values; started again, the window opens at 300,200 with its
# design size.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

# setting NAME: the value stored in the settings file, or nothing.
setting() { sed -n "s/^$1=//p" "$SETTINGS_FILE" | tr -d '\r'; }
expect_settings() {
    local name want got
    [ -f "$SETTINGS_FILE" ] || { problem "no settings file $SETTINGS_FILE"; return; }
    for pair in "$@"; do
        name=${pair%=*} want=${pair#*=}
        got=$(setting "$name")
        [ "$got" = "$want" ] || problem "$name is '$got' in the settings, expected $want"
    done
}
# at_position ID X Y: the window reports X,Y and its top-left pixel is there on the screen (the
# screen around it is the bare black root).
at_position() {
    local x=$(($2 > 20 ? $2 - 20 : 0)) y=$(($3 > 20 ? $3 - 20 : 0))
    geometry "$1"
    [ "$WIN_X,$WIN_Y" = "$2,$3" ] || return 1
    shot "at-$2-$3"
    pixels "$SHOT" "$x" "$y" 60 60 black >"$E2E_ARTIFACTS/corner.txt"
    [ "$(extent "$E2E_ARTIFACTS/corner.txt" | cut -d' ' -f1,2)" = "$2 $3" ]
}

start_vireon first-run
win=$(wait_window "$MAIN_TITLE_PATTERN")
poll 10 at_position "$win" 0 0 || problem "first run did not open at 0,0"
xdotool windowmove "$win" 300 200
xdotool windowsize "$win" 600 700
resized() { geometry "$win" && [ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "300,200,600,700" ]; }
poll 10 resized || fail "window did not move to 300,200 and grow to 600x700"
# Click only once the controls have followed the new size.
poll 10 settled resized "600x700+300+200" || fail "the window did not repaint at its new size"
click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "first run ended with status $EXIT_STATUS"
cp "$SETTINGS_FILE" "$E2E_ARTIFACTS/after-first-run.conf" 2>/dev/null || true
# No window manager: the outer rectangle is the client area.
expect_settings FormState=0 FormLeft=300 FormTop=200 FormWidth=600 FormHeight=700 \
    FormClientWidth=600 FormClientHeight=700

# Only the position is restored: the size is the design one again.
start_vireon second-run
win=$(wait_window "$MAIN_TITLE_PATTERN")
poll 10 at_position "$win" 300 200 || problem "second run opened at $WIN_X,$WIN_Y, not 300,200"
[ "${WIN_W}x$WIN_H" = "543x659" ] || problem "second run opened ${WIN_W}x$WIN_H, not 543x659"
click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "second run ended with status $EXIT_STATUS"
expect_settings FormState=0 FormLeft=300 FormTop=200 FormWidth=543 FormHeight=659 \
    FormClientWidth=543 FormClientHeight=659
e2e_end
