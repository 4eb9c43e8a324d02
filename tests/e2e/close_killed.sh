#!/usr/bin/env bash
# Killed while it closes: SIGTERM starts the close that saves the placement, SIGKILL follows after
# a few milliseconds (some rounds before the save, some during it, some after). Round after round
# the settings file holds the seven values of one whole save, the last round's or this one's,
# never a mix, never an empty file; nothing is left beside it that the next run does not clean.
# shellcheck source=lib.sh disable=SC2086
source "$(dirname "$0")/lib.sh"
# shellcheck source=settings_lib.sh
source "$(dirname "$0")/settings_lib.sh"
e2e_begin

ROUNDS=${CLOSE_KILLED_ROUNDS:-30}
delays=(0 0.001 0.003 0.005 0.01 0.02 0.04 0.08)
plant_set 1 2 601 702
before=$(placement_set)
old_rounds=0 new_rounds=0
for round in $(seq "$ROUNDS"); do
    x=$((round * 13)) y=$((round * 7)) w=$((560 + round)) h=$((640 + round))
    start_placed "round$round" "$x" "$y" "$w" "$h"
    delay=${delays[$((round % ${#delays[@]}))]}
    kill -TERM "$VIREON_PID"
    sleep "$delay"
    kill -KILL "$VIREON_PID" 2>/dev/null || true
    wait "$VIREON_PID" 2>/dev/null || true
    got=$(placement_set)
    new=$(expected_set "$x" "$y" "$w" "$h")
    if [ "$got" = "$new" ]; then
        new_rounds=$((new_rounds + 1))
    elif [ "$got" = "$before" ]; then
        old_rounds=$((old_rounds + 1))
    else
        problem "round $round (kill after ${delay}s): settings hold '$got' ($(tr '\n' ' ' <"$SETTINGS_FILE" 2>/dev/null)), neither the old '$before' nor the new '$new'"
        cp "$SETTINGS_FILE" "$E2E_ARTIFACTS/round$round.conf" 2>/dev/null || true
    fi
    strays=$(stray_files)
    [ -z "$strays" ] || problem "round $round: files left beside the settings: $strays"
    before=${got:-$before}
done
note "$new_rounds rounds saved, $old_rounds killed before the save"

# The next run that closes normally leaves the settings file alone in its folder.
start_placed last 99 88 600 700
kill -TERM "$VIREON_PID"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "the last run ended with status $EXIT_STATUS"
[ "$(placement_set)" = "$(expected_set 99 88 600 700)" ] || problem "the last run saved '$(placement_set)'"
left=$(find "$(dirname "$SETTINGS_FILE")" -mindepth 1 -printf '%f ')
[ "$left" = "$(basename "$SETTINGS_FILE") " ] || problem "after a normal close the folder holds: $left"
e2e_end
