#!/usr/bin/env bash
# SIGTERM (a logout, `kill`), SIGHUP (its terminal closed) and SIGINT (Ctrl+C in it) close the
# window as its Close button does: the process ends with exit status 0 and the placement it had is
# saved. A stale lock file next to the settings (empty, or of a process long gone) holds nothing
# up and is gone afterwards. With an error box open (its own event loop), SIGTERM closes both.
# shellcheck source=lib.sh disable=SC2086
source "$(dirname "$0")/lib.sh"
# shellcheck source=settings_lib.sh
source "$(dirname "$0")/settings_lib.sh"
e2e_begin

# signal, stale lock left before the start ("" none, "empty", "dead" for a dead process's)
cases=(
    "TERM none"
    "HUP none"
    "INT none"
    "TERM empty"
    "TERM dead"
)
i=0
for row in "${cases[@]}"; do
    read -r signal lock <<<"$row"
    i=$((i + 1))
    x=$((40 + i * 37)) y=$((30 + i * 23)) w=$((560 + i)) h=$((640 + i))
    note "SIG$signal, lock file: $lock"
    case $lock in
    empty) mkdir -p "$(dirname "$SETTINGS_FILE")" && : >"$SETTINGS_FILE.lock" ;;
    dead) mkdir -p "$(dirname "$SETTINGS_FILE")" && printf '999999999\nvireon\n%s\n' "$(hostname)" >"$SETTINGS_FILE.lock" ;;
    esac
    start_placed "sig$signal-$lock" "$x" "$y" "$w" "$h"
    poll 10 settled "sig$i" "${w}x${h}+${x}+${y}" || fail "the window did not repaint at its place"
    sent=$SECONDS
    kill -"$signal" "$VIREON_PID"
    wait_exit "$VIREON_PID" "$WAIT_EXIT"
    [ "$EXIT_STATUS" -eq 0 ] || problem "SIG$signal: exit status $EXIT_STATUS"
    [ $((SECONDS - sent)) -le 3 ] || problem "SIG$signal with a $lock lock: closing took $((SECONDS - sent)) s"
    got=$(placement_set)
    want=$(expected_set "$x" "$y" "$w" "$h")
    [ "$got" = "$want" ] || problem "SIG$signal: settings hold '$got', expected '$want'"
    [ ! -e "$SETTINGS_FILE.lock" ] || problem "SIG$signal: a lock file is left"
done

note "SIGTERM with an error box open"
empty=$E2E_WORK/empty.bin
: >"$empty"
start_placed box 200 150 570 650 "$empty"
wait_window '^vireon$' >/dev/null
kill -TERM "$VIREON_PID"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "SIGTERM over the error box: exit status $EXIT_STATUS"
got=$(placement_set)
[ "$got" = "$(expected_set 200 150 570 650)" ] || problem "SIGTERM over the error box: settings hold '$got'"
e2e_end
