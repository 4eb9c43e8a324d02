#!/bin/bash
# Fetches the map's coastlines and borders again: Natural Earth at 1:50m (public domain) as the
# TopoJSON of the npm package world-atlas, into data/map/ with the package's licence and a note
# of its version. The package is installed into a temporary folder, never into the tree.
#
#   scripts/fetch-map-data.sh [VERSION]     (default: the version data/map/VERSION names)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=$root/data/map
version=${1:-$(sed -n 's/^world-atlas //p' "$target/VERSION" 2>/dev/null || true)}
version=${version:-2.0.2}
command -v npm >/dev/null || { echo "npm is needed (Debian: apt-get install npm)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm install --no-save --no-audit --no-fund --prefix "$work" "world-atlas@$version" >/dev/null
package=$work/node_modules/world-atlas
mkdir -p "$target"
cp "$package/countries-50m.json" "$target/countries-50m.json"
cp "$package/LICENSE" "$target/LICENSE.world-atlas"
installed=$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$package/package.json" | head -n 1)
cat >"$target/VERSION" <<NOTE
world-atlas $installed
Natural Earth 1:50m Admin 0 countries (version 4.1.0), public domain; the TopoJSON packaging
by world-atlas under the ISC licence in LICENSE.world-atlas. Fetched by scripts/fetch-map-data.sh.
NOTE
echo "data/map: world-atlas $installed"
