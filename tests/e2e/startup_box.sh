#!/usr/bin/env bash
# A good file and an empty one on the command line, under a window manager: the first showing
# and the first resize (which the window manager sends once it has placed the window) both reload,
# and both fail alike on the empty file. One error box tells it; once it is dismissed no second
# box about the same unchanged file comes up, and the window shows the good file.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin

empty=$E2E_WORK/empty.bin
: >"$empty"
start_vireon vireon "$VIREON_SAMPLES/polardata.bin" "$empty"
box=$(wait_window '^vireon$')
note "first box: window $box"
timeout 5 xdotool windowfocus --sync "$box" || true
xdotool key Return
poll 10 window_gone "$box" || fail "the error box is still shown after Return"
main=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$main"
area="${WIN_W}x$((WIN_H - 140))+$WIN_X+$WIN_Y"
# Whatever came in meanwhile has been reloaded once the window is still.
poll 10 settled main "$area" || fail "the window did not settle after the box went"
again=$(xdotool search --onlyvisible --name '^vireon$' 2>/dev/null | head -n 1) || true
[ -z "$again" ] || problem "a second box about the same unchanged file came up after the first"
timeout 5 xdotool windowactivate --sync "$main" || true
xdotool key ctrl+q
wait_exit "$VIREON_PID" "$WAIT_EXIT"
e2e_end
