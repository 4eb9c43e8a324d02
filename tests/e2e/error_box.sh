#!/usr/bin/env bash
# A zero-length file on the command line: an error box titled after the executable ("vireon")
# says "Read beyond end of file." over the window; dismissed with the Return key, it goes and the
# window is still there and answers (its tabs switch, its Close button ends the program). No second
# box follows for the same failure of the same file (with a window manager, the first resize
# comes after the first showing, and reloads as well).
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

empty=$E2E_WORK/empty.bin
: >"$empty"
start_vireon vireon "$empty"
box=$(wait_window '^vireon$')
[ "$(xdotool getwindowname "$box")" = vireon ] || problem "error box title is '$(xdotool getwindowname "$box")'"
geometry "$box"
box_x=$WIN_X box_y=$WIN_Y box_w=$WIN_W box_h=$WIN_H
note "box ${box_w}x$box_h at $box_x,$box_y"

# The main window is shown, with the box over it.
main_shown() { main=$(xdotool search --onlyvisible --name "$MAIN_TITLE_PATTERN" | awk 'NR == 1') && [ -n "$main" ]; }
if poll 5 main_shown; then
    geometry "$main"
    note "main window ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y"
    if ! within $((box_x + box_w / 2)) "$WIN_X" $((WIN_X + WIN_W)) ||
        ! within $((box_y + box_h / 2)) "$WIN_Y" $((WIN_Y + WIN_H)); then
        problem "the error box is not over the main window"
    fi
else
    problem "the main window is not shown while the error box is"
fi

message_shown() {
    shot box
    "$VIREON_FINDTEXT" "$SHOT" "$box_x" "$box_y" "$box_w" "$box_h" "Read beyond end of file." \
        >"$E2E_ARTIFACTS/findtext.log" 2>&1
}
poll "$WAIT_PICTURE" message_shown ||
    problem "the box does not show 'Read beyond end of file.' ($(cat "$E2E_ARTIFACTS/findtext.log"))"

timeout 5 xdotool windowfocus --sync "$box" || true
xdotool key Return
poll 10 window_gone "$box" || fail "the error box is still shown after Return"
kill -0 "$VIREON_PID" 2>/dev/null || fail "the program ended with the error box"
main=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$main"
main_x=$WIN_X main_y=$WIN_Y main_w=$WIN_W main_h=$WIN_H

# It answers: once its picture is still, a click on the Raw Data tab changes it, and then its
# Close button ends the program.
tab_area="$((main_w - 16))x$((main_h - 140))+$((main_x + 8))+$((main_y + 8))"
poll 10 settled plot-page "$tab_area" || fail "the window did not repaint after the box went"
# Both reloads of the start (the showing's and the first resize's) failed alike: one box told it.
again=$(xdotool search --onlyvisible --name '^vireon$' 2>/dev/null | head -n 1) || true
[ -z "$again" ] || problem "a second box about the same unchanged file came up after the first"
click $((main_x + 8 + 30)) $((main_y + 8 + 12))
page_switched() {
    shot raw-data-screen
    convert "$SHOT" -crop "$tab_area" +repage "$E2E_ARTIFACTS/raw-page.png"
    changed "$E2E_ARTIFACTS/plot-page.png" "$E2E_ARTIFACTS/raw-page.png"
}
poll 10 page_switched || problem "a click on the Raw Data tab changed nothing"
click_close_button "$main"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"
e2e_end
