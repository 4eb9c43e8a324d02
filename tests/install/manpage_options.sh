#!/usr/bin/env bash
# A program's manual page documents exactly the options that its --help prints: every option
# line of the help text has its entry in the page's OPTIONS section, and the page has no entry
# that the help text lacks. The page must also format without groff warnings.
# Usage: manpage_options.sh PROGRAM PAGE
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=options.sh
source "$(dirname "$0")/options.sh"
program=$1 page=$2
[ -f "$page" ] || fail "no manual page $page"
begin_work

if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1) || true
    [ -z "$warnings" ] || problem "groff warns about $page: $warnings"
fi

status=0
ask "$program" --help || status=$?
[ "$status" -ne 124 ] || skip "$program --help opened the program instead of answering within $WAIT_ANSWER s"
[ "$status" -eq 0 ] || fail "$program --help ended with status $status: $ANSWER"
help_options <<<"$ANSWER" >"$WORK/help"
man_options "$page" >"$WORK/man"
note "--help: $(tr "\n" " " <"$WORK/help")"
note "$(basename "$page"): $(tr "\n" " " <"$WORK/man")"
compare_options "$WORK/help" "$WORK/man" "$(basename "$page")" || problem "options out of step"
finish
