#!/usr/bin/env bash
# A click on the Close button closes the window and ends the process with exit status 0.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

start_vireon vireon polardata.bin polardata-north.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
poll "$WAIT_PICTURE" settled shown "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" || fail "the window was not painted within $WAIT_PICTURE s"

click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"
window_gone "$win" || problem "the window is still mapped after the process ended"
e2e_end
