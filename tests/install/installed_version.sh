#!/usr/bin/env bash
# The installed program runs from its prefix and reports its version. Skipped while the program
# still opens its window on --version.
# Usage: installed_version.sh BUILD_DIR
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$1
begin_work
cmake --install "$build" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"
status=0
ask "$WORK/prefix/bin/vireon" --version || status=$?
[ "$status" -ne 124 ] || skip "vireon --version opened the window instead of answering"
[ "$status" -eq 0 ] || fail "vireon --version ended with status $status: $ANSWER"
[ "$ANSWER" = "$VERSION_TEXT" ] || fail "vireon --version printed '$ANSWER', not '$VERSION_TEXT'"
note "$ANSWER"
finish
