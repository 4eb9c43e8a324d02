#!/usr/bin/env bash
# A listed file that another program writes to while Vireon shows it: a record appended to the
# file changes the plot within a second, with no input at all (the pointer stays off the window).
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

readonly FOLLOW_LIMIT=1.0 # seconds from the write to the new plot on screen
readonly FIRST_LOOK=0.5   # seconds after the write
file=$E2E_WORK/polardata.bin
cp "$VIREON_SAMPLES/polardata.bin" "$file"
start_vireon vireon "$file"
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"

plot_shown() {
    shot window-screen
    find_plot "$SHOT" && [ "$(count "$PLOT_PIXELS" $BLUE_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" plot_shown || fail "no plot with a blue outline within $WAIT_PICTURE s"
plot_area="${PLOT_W}x${PLOT_H}+${PLOT_X}+${PLOT_Y}"
poll 10 settled plot "$plot_area" || fail "the plot did not settle"
before=$E2E_ARTIFACTS/before.png
cp "$E2E_ARTIFACTS/plot.png" "$before"

# The writer appends one record: another outline, which becomes the file's last.
head -c 5760 "$VIREON_SAMPLES/polardata-north.bin" >>"$file"
written=$(date +%s.%N)
# Screenshots of the window alone, one after another: each shows the screen as it was shortly
# after its start (the time goes into encoding it), so the first one that shows the new plot
# tells when it was there by the time it began. The first one begins when the change should
# be on screen (the program waits a quarter of a second for a burst of writes to end), so that a
# slow screenshot of the old plot does not hide a new one.
after=$E2E_ARTIFACTS/after.png
seen=
sleep "$FIRST_LOOK"
while [ -z "$seen" ]; do
    began=$(date +%s.%N)
    import -window "$win" "$E2E_ARTIFACTS/after-window.png"
    finished=$(date +%s.%N)
    convert "$E2E_ARTIFACTS/after-window.png" -crop "${PLOT_W}x${PLOT_H}+$((PLOT_X - WIN_X))+$((PLOT_Y - WIN_Y))" \
        +repage "$after"
    if changed "$before" "$after"; then
        seen=$(awk -v a="$written" -v b="$began" 'BEGIN { printf "%.2f", b - a }')
        note "the new plot shows in a screenshot begun $seen s and finished $(awk -v a="$written" -v b="$finished" 'BEGIN { printf "%.2f", b - a }') s after the write"
    elif ! within "$(awk -v a="$written" -v b="$began" 'BEGIN { print b - a }')" 0 "$WAIT_PICTURE"; then
        fail "the plot did not change within $WAIT_PICTURE s of the write"
    fi
done
within "$seen" 0 "$FOLLOW_LIMIT" || problem "the plot changed only ${seen} s after the write, not within $FOLLOW_LIMIT s"
kill -0 "$VIREON_PID" 2>/dev/null || fail "the program ended"

click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"
e2e_end
