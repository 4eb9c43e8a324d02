#!/usr/bin/env bash
# Ctrl+O opens the file dialog as a second window; Escape closes it and the set stays as it was:
# the same plot, the program still running.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

start_vireon vireon polardata.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
area="${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}"
xdotool windowfocus --sync "$win"
poll "$WAIT_PICTURE" settled before "$area" || fail "the window was not painted within $WAIT_PICTURE s"

xdotool key ctrl+o
dialog=$(wait_window '^Open range files$')
note "file dialog $dialog"
[ "$dialog" != "$win" ] || fail "the dialog is the main window"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
xdotool key Escape
poll 10 window_gone "$dialog" || fail "Escape did not close the file dialog"
kill -0 "$VIREON_PID" 2>/dev/null || fail "the program ended"
cp "$E2E_ARTIFACTS/before.png" "$E2E_ARTIFACTS/first.png"
poll "$WAIT_PICTURE" settled after "$area" || fail "the window was not repainted"
changed "$E2E_ARTIFACTS/first.png" "$E2E_ARTIFACTS/after.png" && problem "the window changed after Escape"
e2e_end
