#!/usr/bin/env bash
# The program on Wayland (weston's headless compositor): it starts, shows its window with two
# files, and ends on SIGTERM as its Close button ends it. A Wayland compositor places windows
# itself and tells a program no position, so the saved left and top stay what an X11 session
# left there, while the size is saved as on any platform.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=settings_lib.sh
source "$(dirname "$0")/settings_lib.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit "$SKIP"; }
[ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland*' -print -quit 2>/dev/null)" ] ||
    { echo "SKIP: Qt's Wayland platform plugin (qt6-wayland) is not installed"; exit "$SKIP"; }
e2e_begin

socket=vireon-e2e-$$
start_process weston weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --width=1280 --height=1024
weston_pid=$LAST_PID
weston_up() { [ -S "$XDG_RUNTIME_DIR/$socket" ]; }
poll 20 weston_up || fail "weston did not open its socket within 20 s: $(cat "$E2E_ARTIFACTS/weston.log")"
note "weston on $socket"

plant_set 300 200 600 700
# The client's protocol log tells when the window is configured and drawn.
(cd "$VIREON_SAMPLES" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client "$VIREON" polardata.bin polardata-north.bin) >"$E2E_ARTIFACTS/vireon.log" 2>&1 &
VIREON_PID=$!
E2E_PIDS+=("$VIREON_PID")
shown() { grep -q 'xdg_surface@[0-9]*\.ack_configure' "$E2E_ARTIFACTS/vireon.log"; }
poll "$WAIT_WINDOW" shown || fail "no configured Wayland window within $WAIT_WINDOW s"
note "the window is configured by the compositor"
# Give the first reload its time; then end it as a desktop's session does.
sleep 2
kill -0 "$VIREON_PID" 2>/dev/null || fail "the program ended by itself"
kill -TERM "$VIREON_PID"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "the program ended with status $EXIT_STATUS"
! grep -q 'Could not load the Qt platform plugin' "$E2E_ARTIFACTS/vireon.log" ||
    fail "Qt could not load its Wayland plugin"

cp "$SETTINGS_FILE" "$E2E_ARTIFACTS/after.conf" 2>/dev/null || true
read -r state left top width height _ <<<"$(placement_set)"
note "saved: state $state, left $left, top $top, size ${width}x$height"
[ "$left,$top" = "300,200" ] || problem "the saved position became $left,$top under Wayland, not the 300,200 kept"
if [ -z "$width" ] || [ "$width" -lt 543 ]; then problem "the saved width is '$width'"; fi
kill -0 "$weston_pid" 2>/dev/null || problem "weston ended during the run"
e2e_end
