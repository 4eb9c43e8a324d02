#!/usr/bin/env bash
# Started with two sample files: the window appears with the caption and version, lays out its
# controls as designed, and shows the plot: rings at 100, 200 and 300, the first file's outline in
# blue, the second's in red, and the legend labels in their colours at their places. The window
# picture is kept as window.png (the README screenshot).
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin

first=polardata.bin
second=polardata-north.bin
start_vireon vireon "$first" "$second"
win=$(wait_window "$MAIN_TITLE_PATTERN")
[ "$(xdotool getwindowname "$win")" = "$MAIN_TITLE" ] || problem "title is '$(xdotool getwindowname "$win")'"

# Task bars and docks match a window to its desktop entry by the class of WM_CLASS: the class is
# the one the entry names in StartupWMClass.
entry_class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../data/com.kestova.vireon.desktop")
wm_class=$(xprop -id "$win" WM_CLASS)
note "$wm_class; the desktop entry names '$entry_class'"
[ -n "$entry_class" ] || problem "the desktop entry has no StartupWMClass"
[[ $wm_class == *", \"$entry_class\"" ]] || problem "WM_CLASS is not of class '$entry_class': $wm_class"

# First run, no window manager: the design position, the minimum outer width, the design height.
geometry "$win"
note "window $win at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
[ "$WIN_X,$WIN_Y" = "0,0" ] || problem "first run opened at $WIN_X,$WIN_Y, not 0,0"
[ "${WIN_W}x$WIN_H" = "543x659" ] || problem "window is ${WIN_W}x$WIN_H, not 543x659"
dw=$((WIN_W - DESIGN_W)) dh=$((WIN_H - DESIGN_H))

plot_shown() {
    shot window-screen
    find_plot "$SHOT" || return 1
    [ "$(count "$PLOT_PIXELS" $BLUE_RGB)" -ge 200 ] && [ "$(count "$PLOT_PIXELS" $RED_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" plot_shown || fail "no plot with a blue and a red outline within $WAIT_PICTURE s"
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$E2E_ARTIFACTS/window.png"
note "plot at $PLOT_X,$PLOT_Y size ${PLOT_W}x$PLOT_H"

# Drawing the window starts no crowd of helper threads (Qt's pool would start one per processor
# the system reports, seven on this machine, to split the first fills).
pooled=$(cat /proc/"$VIREON_PID"/task/*/comm 2>/dev/null | grep -c '^Thread (pooled)$' || true)
note "$pooled pooled thread(s) after the first plot"
[ "$pooled" -le 1 ] || problem "$pooled pooled helper threads after the first plot"

# Layout: where a row or column through a control leaves the window background, against the
# design rectangles and anchors: the tab control (8,8 511×531, all four edges) and the Close
# button (454,626 65×25, right and bottom).
strip=$E2E_ARTIFACTS/strip.txt
pixels "$SHOT" "$WIN_X" $((WIN_Y + WIN_H - 3)) "$WIN_W" 1 >"$strip"
background="rgb($(most_common "$strip" | tr ' ' ,))"
span_x() { pixels "$SHOT" "$1" "$2" "$3" 1 "$background" >"$strip" && extent "$strip" | cut -d' ' -f1,3; }
span_y() { pixels "$SHOT" "$1" "$2" 1 "$3" "$background" >"$strip" && extent "$strip" | cut -d' ' -f2,4; }
expect_span() {
    local what=$1 found=$2 low=$3 high=$4 first last
    read -r first last <<<"$found"
    if [ -z "$first" ] || [ $(((first - low) ** 2)) -gt 1 ] || [ $(((last - high) ** 2)) -gt 1 ]; then
        problem "$what spans '$found', expected '$low $high' (window ${WIN_W}x$WIN_H)"
    fi
}
expect_span "tab control, across" "$(span_x "$WIN_X" $((WIN_Y + 300)) "$WIN_W")" \
    $((WIN_X + 8)) $((WIN_X + 8 + 511 + dw - 1))
expect_span "tab control, down" "$(span_y $((WIN_X + 100)) "$WIN_Y" $((545 + dh)))" \
    $((WIN_Y + 8)) $((WIN_Y + 8 + 531 + dh - 1))
expect_span "Close button, across" "$(span_x $((WIN_X + 440)) $((WIN_Y + 626 + dh + 12)) $((WIN_W - 440)))" \
    $((WIN_X + 454 + dw)) $((WIN_X + 454 + dw + 64))
expect_span "Close button, down" "$(span_y $((WIN_X + 454 + dw + 32)) $((WIN_Y + 626 + dh - 5)) 35)" \
    $((WIN_Y + 626 + dh)) $((WIN_Y + 626 + dh + 24))

# The image is the largest square in the Polar Plot page, at the page's top-left corner.
[ "$PLOT_W" -eq "$PLOT_H" ] || problem "plot image is ${PLOT_W}x$PLOT_H, not square"
within "$PLOT_X" $((WIN_X + 8)) $((WIN_X + 16)) || problem "plot image starts at x $PLOT_X"
within $((PLOT_X + PLOT_W)) $((WIN_X + 8 + 511 + dw - 4)) $((WIN_X + 8 + 511 + dw)) ||
    within $((PLOT_Y + PLOT_H)) $((WIN_Y + 8 + 531 + dh - 4)) $((WIN_Y + 8 + 531 + dh)) ||
    problem "plot image ${PLOT_W}x$PLOT_H at $PLOT_X,$PLOT_Y does not fill the page of the tab control"

# Centre cross: two 11-pixel arms centred on the truncated centre.
cross=$(bbox "$PLOT_PIXELS" $CROSS_RGB)
cx=$((PLOT_X + PLOT_W / 2)) cy=$((PLOT_Y + PLOT_H / 2))
[ "${cross% *}" = "$((cx - 5)) $((cy - 5)) $((cx + 5)) $((cy + 5))" ] ||
    problem "centre cross at '$cross', expected around $cx,$cy"

# The set's largest range sits at 45 per cent of the image width from the centre; the rings
# inside the image are whole circles at 100, 200 and 300 range units.
plot_centre
overall=$(printf '%s\n' "$(max_range "$VIREON_SAMPLES/$first")" "$(max_range "$VIREON_SAMPLES/$second")" | sort -g | tail -n 1)
scale=$(awk -v w="$PLOT_W" -v m="$overall" 'BEGIN { print w * 0.45 / m }')
note "largest range $overall, $scale pixels per unit"
for ring in 100 200 300; do
    radius=$(awk -v r="$ring" -v s="$scale" 'BEGIN { print r * s }')
    within "$radius" 0 $((PLOT_W / 2 - 1)) || continue
    read -r near _ <<<"$(radial "$PLOT_PIXELS" $RING_RGB "$PLOT_CX" "$PLOT_CY" "$radius" 1.5)"
    note "ring $ring: radius $radius, $near pixels on it"
    within "$near" "$(awk -v r="$radius" 'BEGIN { print 4 * r }')" 1e9 ||
        problem "ring $ring: only $near light green pixels at radius $radius"
done

# Each outline's farthest point is its last record's largest range. The names at the top left are
# written in the same colours, so their corner is left out.
names_right=$((PLOT_X + PLOT_W / 2)) names_bottom=$((PLOT_Y + 40))
check_outline() {
    local label=$1 file=$2 reach far
    shift 2
    reach=$(awk -v m="$(last_record_max "$VIREON_SAMPLES/$file")" -v s="$scale" 'BEGIN { print m * s }')
    read -r _ _ far <<<"$(radial "$PLOT_PIXELS" "$@" "$PLOT_CX" "$PLOT_CY" 0 0 "$names_right" "$names_bottom")"
    note "$label outline ($file): reaches $far pixels, expected $reach"
    within "$far" "$(awk -v x="$reach" 'BEGIN { print x - 2.5 }')" "$(awk -v x="$reach" 'BEGIN { print x + 2.5 }')" ||
        problem "$label outline reaches $far pixels from the centre, expected $reach ($file)"
}
check_outline blue "$first" $BLUE_RGB
check_outline red "$second" $RED_RGB

# Legend labels, by slot: design position (anchored left and bottom) and font colour. Two files
# fill slots 0 and 1; the others read " (no file) ", still in their colours.
legend=(
    "LabelBlue 164 545 0 0 255"
    "LabelRed 164 564 255 0 0"
    "LabelGreen 164 583 0 128 0"
    "LabelBlack 164 602 0 0 0"
    "LabelOlive 336 545 128 128 0"
    "LabelOrange 336 564 255 99 23"
    "LabelMagenta 336 583 128 0 128"
    "LabelGrey 336 602 128 128 128"
)
for entry in "${legend[@]}"; do
    read -r name lx ly r g b <<<"$entry"
    x=$((WIN_X + lx)) y=$((WIN_Y + ly + dh))
    # The label's row, 21 pixels high, from its left edge to the next column or a caption's width
    # (the long captions of the left column come close to the right one).
    width=$((lx == 164 ? 336 - 164 - 4 : 170))
    area=$E2E_ARTIFACTS/$name.txt
    pixels "$SHOT" "$x" $((y - 4)) "$width" 21 >"$area"
    read -r br bg bb <<<"$(most_common "$area")"
    ink=$(ink_bbox "$area" "$r" "$g" "$b" "$br" "$bg" "$bb")
    if [ -z "$ink" ]; then
        problem "$name: no text in ($r,$g,$b) near $x,$y"
        continue
    fi
    read -r x0 y0 x1 y1 n beyond <<<"$ink"
    note "$name: text ($r,$g,$b) at $x0,$y0..$x1,$y1 ($n pixels, $beyond darker), label at $x,$y"
    if ! within "$x0" "$x" $((x + 6)) || ! within "$y0" "$y" $((y + 5)) || [ "$y1" -gt $((y + 15)) ] ||
        [ "$n" -lt 10 ] || [ $((beyond * 10)) -gt "$n" ]; then
        problem "$name: no text in ($r,$g,$b) where the label belongs ($x,$y)"
    fi
done

click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"
e2e_end
