#!/usr/bin/env bash
# The Debian package as Debian's own checker sees it: `lintian -EvIL +pedantic` on the .deb that
# `cpack -G DEB` makes from the build tree reports no error and no warning, and every tag it
# still reports (information, pedantic, experimental) is one the README explains.
# Usage: lintian.sh BUILD_DIR README
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$1 readme=$2
need_tools cpack lintian
begin_work

(cd "$WORK" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/out") >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/out/vireon_*.deb)
status=0
lintian -EvIL +pedantic --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 || status=$?
cat "$WORK/lintian.log"
# Tag lines read "X: package[ type]: tag [details]"; E and W must not appear.
grep -E '^[EW]: ' "$WORK/lintian.log" && problem "lintian reports errors or warnings"
[ "$status" -eq 0 ] || grep -qE '^[EW]: ' "$WORK/lintian.log" ||
    problem "lintian ended with status $status"
# The README lists the tags that are kept, each as `tag-name` in its lintian paragraph.
kept=$(sed -n '/^### lintian/,/^#/p' "$readme")
while read -r tag; do
    grep -q "\`$tag\`" <<<"$kept" || problem "lintian tag $tag is not explained in the README"
done < <(sed -nE 's/^[IPX]: [^:]+: ([a-z0-9.+-]+).*/\1/p' "$WORK/lintian.log" | sort -u)
finish
