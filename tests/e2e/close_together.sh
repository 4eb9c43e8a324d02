#!/usr/bin/env bash
# Two instances closed at the same moment: the settings file ends up holding the seven values of
# one of them, whole, never some of each.
# shellcheck source=lib.sh disable=SC2086
source "$(dirname "$0")/lib.sh"
# shellcheck source=settings_lib.sh
source "$(dirname "$0")/settings_lib.sh"
e2e_begin

ROUNDS=${CLOSE_TOGETHER_ROUNDS:-10}
firsts=0 seconds=0
for round in $(seq "$ROUNDS"); do
    OTHER_WIN=none
    start_placed "first$round" $((100 + round)) 100 600 $((650 + round))
    first_pid=$VIREON_PID first=$(expected_set $((100 + round)) 100 600 $((650 + round)))
    OTHER_WIN=$WIN
    start_placed "second$round" $((300 + round)) 200 620 $((660 + round))
    second_pid=$VIREON_PID second=$(expected_set $((300 + round)) 200 620 $((660 + round)))
    kill -TERM "$first_pid" "$second_pid"
    wait_exit "$first_pid" "$WAIT_EXIT"
    [ "$EXIT_STATUS" -eq 0 ] || problem "round $round: the first ended with status $EXIT_STATUS"
    wait_exit "$second_pid" "$WAIT_EXIT"
    [ "$EXIT_STATUS" -eq 0 ] || problem "round $round: the second ended with status $EXIT_STATUS"
    got=$(placement_set)
    case $got in
    "$first") firsts=$((firsts + 1)) ;;
    "$second") seconds=$((seconds + 1)) ;;
    *) problem "round $round: settings hold '$got', neither '$first' nor '$second'" ;;
    esac
    left=$(find "$(dirname "$SETTINGS_FILE")" -mindepth 1 -printf '%f ')
    [ "$left" = "$(basename "$SETTINGS_FILE") " ] || problem "round $round: the folder holds: $left"
done
note "the first instance's values stayed $firsts times, the second's $seconds times"
e2e_end
