#!/usr/bin/env bash
# At QT_SCALE_FACTOR=2 the window is twice its design size and the plot is drawn at the screen's
# resolution: a doubled 1x picture would be made of 2x2 blocks of one colour, this one's rings,
# outlines and names cut through many of them. Lines are two device pixels wide.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
E2E_SCREEN=1600x1400x24
source "$(dirname "$0")/lib.sh"
e2e_begin
export QT_SCALE_FACTOR=2

start_vireon vireon polardata.bin polardata-north.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
note "window at $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
[ "${WIN_W}x$WIN_H" = "1086x1318" ] || problem "window is ${WIN_W}x$WIN_H, not twice 543x659"

plot_shown() {
    shot window-screen
    find_plot "$SHOT" || return 1
    [ "$(count "$PLOT_PIXELS" $BLUE_RGB)" -ge 400 ] && [ "$(count "$PLOT_PIXELS" $RED_RGB)" -ge 400 ]
}
poll "$WAIT_PICTURE" plot_shown || fail "no plot with a blue and a red outline within $WAIT_PICTURE s"
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$E2E_ARTIFACTS/window.png"
note "plot at $PLOT_X,$PLOT_Y size ${PLOT_W}x$PLOT_H"

# 2x2 blocks from the plot's corner (a logical pixel's device pixels) that hold more than one
# colour.
mixed=$(convert "$SHOT" -crop "${PLOT_W}x${PLOT_H}+${PLOT_X}+${PLOT_Y}" +repage -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 { key = int($1 / 2) "," int($2 / 2); c = $NF
        if (!(key in first)) first[key] = c; else if (first[key] != c) odd[key] = 1 }
        END { n = 0; for (k in odd) n++; print n }')
note "$mixed of the plot's 2x2 blocks hold more than one colour"
[ "$mixed" -ge 500 ] || problem "only $mixed mixed 2x2 blocks: the plot looks enlarged, not drawn at 2x"

# The north spoke, half-way up from the centre, is two device pixels wide.
plot_centre
row=$E2E_ARTIFACTS/spoke.txt
pixels "$SHOT" $((${PLOT_CX%.*} - 6)) $((${PLOT_CY%.*} - PLOT_H / 8)) 13 1 >"$row"
width=$(count "$row" $RING_RGB)
[ "$width" -eq 2 ] || problem "the north spoke is $width device pixels wide, not 2"

click_close_button "$win"
wait_exit "$VIREON_PID" "$WAIT_EXIT"
[ "$EXIT_STATUS" -eq 0 ] || problem "exit status $EXIT_STATUS after Close"
e2e_end
