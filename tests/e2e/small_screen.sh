#!/usr/bin/env bash
# At 192 dpi on a 1600x1200 screen (800x600 device-independent pixels) the design's minimum height
# does not fit. The window, placed where an earlier run left it, takes the height of the screen
# from its top (staying where it was across), so the Close button at the bottom is on the screen and closes it; the placement is
# stored in device-independent pixels.
# shellcheck source=lib.sh
E2E_SCREEN=1600x1200x24
E2E_DPI=192
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/settings_lib.sh"
e2e_begin

plant_set 100 200 543 680
start_vireon vireon polardata.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
# Device-independent pixels are two device pixels: the frame's edges may round by one.
fitted() { frame_geometry "$win" && [ "$FRAME_Y" -eq 0 ] && [ "$FRAME_H" -ge 1198 ] && [ "$FRAME_H" -le 1200 ]; }
poll 10 fitted || problem "the frame is ${FRAME_W}x$FRAME_H at $FRAME_X,$FRAME_Y, not the screen's height from its top"
note "frame ${FRAME_W}x$FRAME_H at $FRAME_X,$FRAME_Y; window ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y"
[ "$((FRAME_X + FRAME_W))" -le 1600 ] || problem "the frame reaches past the right edge"
[ "$FRAME_X" -ge 199 ] && [ "$FRAME_X" -le 201 ] || problem "the frame moved across to $FRAME_X, not kept at 200 (100 at 2x)"

# The Close button, 65x25 at 454,626 in the design and anchored to the right and bottom edges, at
# twice the size; its centre is within the screen.
close_x=$((WIN_X + WIN_W - 2 * (DESIGN_W - 454 - 32)))
close_y=$((WIN_Y + WIN_H - 2 * (DESIGN_H - 626 - 12)))
[ "$close_y" -lt 1200 ] || problem "the Close button is at $close_y, below the screen"
shot window
click "$close_x" "$close_y"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"

cp "$SETTINGS_FILE" "$E2E_ARTIFACTS/after.conf" 2>/dev/null || true
read -r state left top width height client_w client_h <<<"$(placement_set)"
note "stored: state $state at $left,$top, ${width}x$height, client ${client_w}x$client_h"
[ "$left,$top,$height" = "100,0,600" ] || problem "stored $left,$top height $height, not 100,0 and 600"
[ "$width" -le 800 ] && [ "$client_h" -lt 600 ] || problem "stored size is not in device-independent pixels"
e2e_end
