#!/usr/bin/env bash
# The scalable icon renders to a picture of several colours with a transparent outside, and each
# PNG size in the tree is that rendering (data/icons/make-pngs.sh remakes them).
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
need_tools rsvg-convert identify compare
icons=$(cd "$(dirname "$0")/../../data/icons/hicolor" && pwd)
svg=$icons/scalable/apps/$DESKTOP_ID.svg
begin_work

rsvg-convert --width 256 --height 256 --output "$WORK/icon.png" "$svg" || fail "rsvg-convert cannot render $svg"
[ "$(identify -format '%wx%h' "$WORK/icon.png")" = 256x256 ] || problem "the rendering is not 256x256"
colours=$(identify -format '%k' "$WORK/icon.png")
[ "$colours" -ge 16 ] || problem "the rendering has only $colours colours"
corner=$(convert "$WORK/icon.png" -format '%[fx:int(255*p{0,0}.a)]' info:)
centre=$(convert "$WORK/icon.png" -format '%[fx:int(255*p{128,128}.a)]' info:)
[ "$corner" -eq 0 ] || problem "the corner is not transparent (alpha $corner)"
[ "$centre" -eq 255 ] || problem "the centre is not opaque (alpha $centre)"
note "256x256 rendering: $colours colours"

for size in $ICON_SIZES; do
    png=$icons/${size}x$size/apps/$DESKTOP_ID.png
    [ -f "$png" ] || { problem "no ${size}x$size PNG"; continue; }
    [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || problem "$png is not ${size}x$size"
    rsvg-convert --width "$size" --height "$size" --output "$WORK/$size.png" "$svg"
    # Normalised root mean square difference, 0 to 1; renderer versions differ a little.
    error=$(compare -metric RMSE "$png" "$WORK/$size.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
    awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.02) }' ||
        problem "${size}x$size PNG differs from the SVG (RMSE '$error'): run data/icons/make-pngs.sh"
done
finish
