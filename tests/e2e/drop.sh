#!/usr/bin/env bash
# A drop from another program: a drag-source helper offers three files; the pointer is pressed on
# it, moved onto the Polar Plot page and released, over the display's real drag-and-drop protocol.
# The file set is replaced: the plot then shows the three dropped circles in blue, red and green,
# scaled to the largest, and nothing of the sample shown at start-up.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

# Circles (no lobes): radii 150, 300 and 75, in this order.
radii=(150 300 75)
colours=("$BLUE_RGB" "$RED_RGB" "$GREEN_RGB")
names=(blue red green)
files=()
for r in "${radii[@]}"; do
    file=$E2E_WORK/circle-$r.bin
    "$VIREON_POLARGEN" "$file" --records 1 --base "$r" --amplitude 0
    files+=("$file")
done

start_vireon vireon polardata.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
first_plot() {
    shot before
    find_plot "$SHOT" && [ "$(count "$PLOT_PIXELS" $BLUE_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" first_plot || fail "the start-up plot with the sample's outline did not appear"
[ "$(count "$PLOT_PIXELS" $GREEN_RGB)" -eq 0 ] || fail "a green outline before the drop"

start_process dragsource "$VIREON_DRAGSOURCE" "${files[@]}"
source_win=$(wait_window '^vireon-e2e drag source$')
xdotool windowmove "$source_win" 700 100
moved() { geometry "$source_win" && [ "$WIN_X,$WIN_Y" = "700,100" ]; }
poll 10 moved || fail "the drag source did not move to 700,100"

# Press on the source, move in steps onto the plot page (the toolkit exchanges position and
# status messages on each), release there.
from_x=800 from_y=160
to_x=$((PLOT_X + PLOT_W / 2 + 40)) to_y=$((PLOT_Y + PLOT_H / 2 + 40))
pointer_to "$from_x" "$from_y"
sleep 0.3
xdotool mousedown 1
sleep 0.5
for step in 1 2 3 4 5 6; do
    pointer_to $((from_x + (to_x - from_x) * step / 6)) $((from_y + (to_y - from_y) * step / 6))
    sleep 0.3
done
pointer_to $((to_x + 1)) "$to_y"
sleep 0.5
xdotool mouseup 1
drag_ended() { grep -q '^drop action: ' "$E2E_ARTIFACTS/dragsource.log"; }
poll "$WAIT_EXIT" drag_ended || fail "the drag did not end after the button was released"
grep -q '^drop action: copy$' "$E2E_ARTIFACTS/dragsource.log" ||
    fail "the drop was not accepted as a copy ($(cat "$E2E_ARTIFACTS/dragsource.log"))"

geometry "$win"
# The largest dropped range (300) sits at 45 per cent of the width; every outline pixel of each
# colour lies on its circle. The three file names at the top left are in the same colours and as
# long as the temporary folder's path, so their rows are left out across the whole width.
dropped_plot() {
    shot after
    find_plot "$SHOT" && [ "$(count "$PLOT_PIXELS" $GREEN_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" dropped_plot || fail "no green outline after the drop within $WAIT_PICTURE s"
plot_centre
scale=$(awk -v w="$PLOT_W" 'BEGIN { print w * 0.45 / 300 }')
names_right=$((PLOT_X + PLOT_W)) names_bottom=$((PLOT_Y + 60))
for i in 0 1 2; do
    radius=$(awk -v r="${radii[$i]}" -v s="$scale" 'BEGIN { print r * s }')
    read -r near off _ <<<"$(radial "$PLOT_PIXELS" ${colours[$i]} "$PLOT_CX" "$PLOT_CY" "$radius" 2 "$names_right" "$names_bottom")"
    note "${names[$i]}: $near pixels on the circle of radius $radius, $off elsewhere"
    within "$near" "$(awk -v r="$radius" 'BEGIN { print 3 * r }')" 1e9 ||
        problem "${names[$i]} outline: only $near pixels on the circle of radius $radius (file ${radii[$i]})"
    [ $((off * 50)) -le "$near" ] ||
        problem "${names[$i]} outline: $off pixels off the circle of radius $radius (file ${radii[$i]})"
done
e2e_end
