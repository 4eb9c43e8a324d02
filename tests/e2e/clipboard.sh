#!/usr/bin/env bash
# Ctrl+C on the Polar Plot page puts the picture on the X clipboard as image/png, which another
# program (xclip) reads back: the plot as the screen shows it, with the legend captions below.
# The plot's context menu opens from the keyboard, with the Menu key and with Shift+F10, once
# each: Escape leaves the screen as it was.
# shellcheck source=lib.sh disable=SC2086  # colours are passed as three words
source "$(dirname "$0")/lib.sh"
e2e_begin
command -v xclip >/dev/null || { echo "SKIP: xclip is not installed"; exit "$SKIP"; }

start_vireon vireon polardata.bin polardata-north.bin
win=$(wait_window "$MAIN_TITLE_PATTERN")
geometry "$win"
plot_shown() {
    shot shown
    find_plot "$SHOT" && [ "$(count "$PLOT_PIXELS" $RED_RGB)" -ge 200 ]
}
poll "$WAIT_PICTURE" plot_shown || fail "the plot of the two samples did not appear"
xdotool windowfocus --sync "$win"
sleep 0.5

# (Pressed again until it is offered: the window may take the focus a moment after the request.)
offered() {
    xdotool key ctrl+c
    sleep 0.5
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'image/png'
}
poll 10 offered || fail "the clipboard offers no image/png: $(xclip -selection clipboard -t TARGETS -o 2>&1 | tr '\n' ' ')"
clip=$E2E_ARTIFACTS/clipboard.png
xclip -selection clipboard -t image/png -o >"$clip" || fail "xclip could not read image/png"
read -r clip_w clip_h <<<"$(identify -format '%w %h' "$clip")"
note "clipboard: ${clip_w}x$clip_h; plot on screen: ${PLOT_W}x$PLOT_H at $PLOT_X,$PLOT_Y"
[ "$clip_w" -eq "$PLOT_W" ] || problem "the copied picture is $clip_w wide, the plot $PLOT_W"
[ "$clip_h" -gt "$PLOT_H" ] || problem "the copied picture has no legend below the plot"
convert "$SHOT" -crop "${PLOT_W}x${PLOT_H}+${PLOT_X}+${PLOT_Y}" +repage "$E2E_ARTIFACTS/screen-plot.png"
convert "$clip" -crop "${PLOT_W}x${PLOT_H}+0+0" +repage "$E2E_ARTIFACTS/clip-plot.png"
differ=$(compare -metric AE "$E2E_ARTIFACTS/screen-plot.png" "$E2E_ARTIFACTS/clip-plot.png" null: 2>&1) || true
[ "$differ" = 0 ] || problem "the copied plot differs from the screen in $differ pixels"
pixels "$clip" 0 "$PLOT_H" "$clip_w" $((clip_h - PLOT_H)) white >"$E2E_ARTIFACTS/band-pixels.txt"
[ "$(count "$E2E_ARTIFACTS/band-pixels.txt" $BLUE_RGB)" -ge 20 ] || problem "no blue caption below the copied plot"
[ "$(count "$E2E_ARTIFACTS/band-pixels.txt" $RED_RGB)" -ge 20 ] || problem "no red caption below the copied plot"

# The plot takes the focus with a click; each key opens one menu over it, Escape closes it.
click $((PLOT_X + PLOT_W / 2 + 30)) $((PLOT_Y + PLOT_H / 2 + 30))
pointer_to $((WIN_X + WIN_W + 50)) $((WIN_Y + 20))
area="${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}"
poll "$WAIT_PICTURE" settled before-menu "$area" || fail "the window did not settle after the click"
window_crop() {
    shot "$1-screen"
    convert "$SHOT" -crop "$area" +repage "$E2E_ARTIFACTS/$1.png"
    SHOT=$E2E_ARTIFACTS/$1.png
}
for key in Menu shift+F10; do
    xdotool key "$key"
    menu_open() { window_crop "menu-$key" && changed "$E2E_ARTIFACTS/before-menu.png" "$SHOT"; }
    poll 10 menu_open || { problem "$key opened no menu"; continue; }
    xdotool key Escape
    closed() { window_crop "closed-$key" && ! changed "$E2E_ARTIFACTS/before-menu.png" "$SHOT"; }
    poll 10 closed || problem "after $key and Escape the window is not as before (a second menu?)"
done
e2e_end
