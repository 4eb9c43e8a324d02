#!/usr/bin/env bash
# The command line carries file names only: --help and --version answer on standard output with no
# display; with no display at all the program says so in one line; a file named like a toolkit
# option ("-reverse") is loaded as a file and leaves the layout as it is.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VIREON" "$@"; }
status=0
out=$(headless --help 2>"$E2E_ARTIFACTS/help.err") || status=$?
[ "$status" -eq 0 ] || problem "--help ended with status $status"
[ "$(printf '%s\n' "$out" | head -n 1)" = "Usage: vireon [FILE...]" ] || problem "--help printed '$out'"
status=0
out=$(headless --version 2>"$E2E_ARTIFACTS/version.err") || status=$?
[ "$status" -eq 0 ] && [ "$out" = "vireon 2021.5.5.6" ] || problem "--version printed '$out' with status $status"
status=0
err=$(headless polardata.bin 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || problem "no display: status $status, not 1"
case "$err" in "no display: "*) ;; *) problem "no display: said '$err'" ;; esac
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || problem "no display: more than one line: '$err'"

# A range file called "-reverse", named relative to the current folder.
folder=$E2E_WORK/files
mkdir -p "$folder"
cp "$VIREON_SAMPLES/polardata.bin" "$folder/-reverse"
(cd "$folder" && exec "$VIREON" -reverse) >"$E2E_ARTIFACTS/vireon.log" 2>&1 &
VIREON_PID=$!
E2E_PIDS+=("$VIREON_PID")
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
plot_shown() {
    shot window-screen
    find_plot "$SHOT" && [ "$(count "$PLOT_PIXELS" $BLUE_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" plot_shown || problem "the file '-reverse' was not loaded"
# Not mirrored: the plot stands at the left of the tab control.
within "$PLOT_X" $((WIN_X + 8)) $((WIN_X + 16)) || problem "the plot starts at x $PLOT_X: the layout is mirrored"
click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"
e2e_end
