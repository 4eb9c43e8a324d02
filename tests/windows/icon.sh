#!/usr/bin/env bash
# The icon built into a Windows program: icon.sh PROGRAM.exe ICON_THEME_DIR NAME
# The program's first icon group holds one image of each size of the icon theme's PNGs
# (ICON_THEME_DIR/<size>x<size>/apps/NAME.png), each that PNG pixel for pixel, transparency
# included.
set -euo pipefail
program=${1:?usage: icon.sh PROGRAM ICON_THEME_DIR NAME}
theme=${2:?usage: icon.sh PROGRAM ICON_THEME_DIR NAME}
name=${3:?usage: icon.sh PROGRAM ICON_THEME_DIR NAME}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
problem() {
  echo "FAIL: $(basename "$program"): $*" >&2
  failures=$((failures + 1))
}

wanted=$(cd "$theme" && ls -d [0-9]*x[0-9]* | while read -r dir; do
  [ -f "$dir/apps/$name.png" ] && echo "${dir%x*}"
done | sort -n | tr '\n' ' ')
wrestool -l "$program" >"$work/resources" 2>/dev/null || true
# The group Windows shows is the first one listed.
group=$(grep -m1 -- '--type=14 ' "$work/resources" | sed -n 's/.*--name=\([^ ]*\).*/\1/p' || true)
if [ -z "$group" ]; then
  problem "no icon group"
  exit 1
fi
wrestool -x --type=14 --name="$group" "$program" >"$work/program.ico"
sizes=$(icotool -l "$work/program.ico" | sed -n 's/.*--width=\([0-9]*\) .*/\1/p' | sort -n | tr '\n' ' ')
echo "$(basename "$program"): icon group $group, sizes $sizes"
[ "$sizes" = "$wanted" ] || problem "icon sizes '$sizes', not '$wanted'"
for size in $wanted; do
  icotool -x --width="$size" --height="$size" -o "$work/$size.png" "$work/program.ico" 2>/dev/null ||
    { problem "no $size-pixel image"; continue; }
  differing=$(compare -metric AE "$work/$size.png" "$theme/${size}x$size/apps/$name.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || problem "the $size-pixel image differs from the theme's PNG in $differing pixels"
done
[ $failures -eq 0 ]
