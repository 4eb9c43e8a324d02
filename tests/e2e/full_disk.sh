#!/usr/bin/env bash
# A settings folder on a disk that is full, or has one block left (which the lock file takes):
# closing ends the program normally (exit status 0) and the old settings file stays whole. Once
# there is room again, closing saves. Needs a small tmpfs of its own, so root; skipped otherwise.
# shellcheck source=lib.sh disable=SC2086
source "$(dirname "$0")/lib.sh"
# shellcheck source=settings_lib.sh
source "$(dirname "$0")/settings_lib.sh"
e2e_begin

folder=$(dirname "$SETTINGS_FILE")
mkdir -p "$folder"
if ! mount -t tmpfs -o size=128k,mode=0700 tmpfs "$folder" 2>"$E2E_ARTIFACTS/mount.log"; then
    echo "SKIP: cannot mount a small tmpfs here (needs root): $(cat "$E2E_ARTIFACTS/mount.log")"
    exit "$SKIP"
fi
unmount() { umount -l "$folder" 2>/dev/null || true; }
# The folder's own disk goes first; e2e_cleanup then ends with the script's status.
trap 'rc=$?; set +e; unmount; (exit "$rc"); e2e_cleanup' EXIT

# free blocks left, whether the save fits
for row in "0 no" "1 no" "8 yes"; do
    read -r free fits <<<"$row"
    rm -f "$folder/fill"
    plant_set 5 6 600 700
    old=$(placement_set)
    dd if=/dev/zero of="$folder/fill" bs=4096 2>/dev/null || true
    truncate -s "-$((free * 4096))" "$folder/fill"
    note "$free free block(s)"
    start_placed "free$free" 150 120 580 660
    kill -TERM "$VIREON_PID"
    wait_exit "$VIREON_PID" "$WAIT_EXIT"
    [ "$EXIT_STATUS" -eq 0 ] || problem "$free free block(s): exit status $EXIT_STATUS"
    got=$(placement_set)
    if [ "$fits" = yes ]; then
        want=$(expected_set 150 120 580 660)
    else
        want=$old
    fi
    [ "$got" = "$want" ] || problem "$free free block(s): settings hold '$got', expected '$want'"
    left=$(find "$folder" -mindepth 1 ! -name fill -printf '%f ')
    [ "$left" = "$(basename "$SETTINGS_FILE") " ] || problem "$free free block(s): the folder holds $left"
done
e2e_end
