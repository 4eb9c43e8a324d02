#!/usr/bin/env bash
# The manual page check itself, run against stand-ins of the programs: it passes when page and
# help agree, fails when the page lacks an option or has one too many, fails on a program that
# cannot show its help, and skips a program that opens its window instead of answering.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
pages=$(cd "$here/../../data/man" && pwd)
check=$here/manpage_options.sh
begin_work

expect() {
    local want=$1 what=$2 status=0
    shift 2
    VIREON_WAIT_ANSWER=2 bash "$check" "$@" >"$WORK/out" 2>&1 || status=$?
    if [ "$status" -eq "$want" ]; then
        note "$what: status $status"
    else
        problem "$what: status $status, not $want"
        sed 's/^/   /' "$WORK/out" >&2
    fi
}

# Page without its --version entry; help text with one option more.
sed '/^\.B \\-\\-version$/,/^Show the version/d' "$pages/vireon.1" >"$WORK/short.1"
grep -q -- '-version' "$WORK/short.1" && fail "could not take --version out of the page"
cat >"$WORK/more" <<SCRIPT
#!/bin/sh
"$here/standin/vireon" "\$@"
echo "  --verbose  Say more."
SCRIPT
printf '#!/bin/sh\necho "error: no help" >&2\nexit 3\n' >"$WORK/broken"
printf '#!/bin/sh\nexec sleep 30\n' >"$WORK/window"
chmod +x "$WORK/more" "$WORK/broken" "$WORK/window"

expect 0 "vireon page and help agree" "$here/standin/vireon" "$pages/vireon.1"
expect 0 "vireon-render page and help agree" "$here/standin/vireon-render" "$pages/vireon-render.1"
expect 1 "page lacks --version" "$here/standin/vireon" "$WORK/short.1"
expect 1 "help prints --verbose" "$WORK/more" "$pages/vireon.1"
expect 1 "render page against vireon's help" "$here/standin/vireon" "$pages/vireon-render.1"
expect 1 "help fails" "$WORK/broken" "$pages/vireon.1"
expect "$SKIP" "program opens its window" "$WORK/window" "$pages/vireon.1"
finish
