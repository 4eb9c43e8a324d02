#!/usr/bin/env bash
# Renders the PNG sizes of the hicolor icon from the scalable one. The PNGs are kept in the tree so
# that building needs no SVG renderer; run this after changing the SVG (the install tests compare
# them with a fresh rendering).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg=$here/hicolor/scalable/apps/com.kestova.vireon.svg
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$here/hicolor/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --output "$here/hicolor/${size}x${size}/apps/com.kestova.vireon.png" "$svg"
done
