# shellcheck shell=bash
# Shared by the install tests: messages, the skip code, a temporary folder removed on exit, and
# the list of files that an install puts in place.
# shellcheck disable=SC2034  # the constants are for the scripts that source this

set -euo pipefail

readonly SKIP=77
readonly DESKTOP_ID=com.kestova.vireon
readonly VERSION_TEXT='vireon 2021.5.5.6'
readonly ICON_SIZES='16 22 24 32 48 64 128 256'
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
readonly SOURCE_DIR
# Seconds a program gets to answer --help or --version before it counts as not answering.
readonly WAIT_ANSWER=${VIREON_WAIT_ANSWER:-10}

PROBLEMS=0
WORK=

note() { echo "-- $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
problem() {
    echo "FAIL: $*" >&2
    PROBLEMS=$((PROBLEMS + 1))
}
skip() {
    echo "SKIP: $*"
    exit "$SKIP"
}
finish() {
    [ "$PROBLEMS" -eq 0 ] || fail "$PROBLEMS check(s) failed"
    note "passed"
}
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh --test installs it)"
    done
}

# A temporary folder with a home of its own, so that no program run here touches the user's.
begin_work() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/vireon-install.XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
    trap 'exit 130' INT TERM
    export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache
    export XDG_DATA_HOME=$WORK/home/.local/share XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# The files below an install prefix, one relative path a line; vireon-render's only when the
# build has that program.
expected_files() {
    local with_render=$1 size
    echo bin/vireon
    [ "$with_render" = yes ] && echo bin/vireon-render
    echo "share/applications/$DESKTOP_ID.desktop"
    echo "share/metainfo/$DESKTOP_ID.metainfo.xml"
    echo "share/mime/packages/$DESKTOP_ID.xml"
    echo "share/icons/hicolor/scalable/apps/$DESKTOP_ID.svg"
    for size in $ICON_SIZES; do
        echo "share/icons/hicolor/${size}x$size/apps/$DESKTOP_ID.png"
    done
    echo share/man/man1/vireon.1.gz
    [ "$with_render" = yes ] && echo share/man/man1/vireon-render.1.gz
    echo share/doc/vireon/copyright
    echo share/doc/vireon/changelog.gz
    echo share/doc/vireon/README.md
    for sample in "$SOURCE_DIR"/samples/*.bin; do
        echo "share/doc/vireon/examples/$(basename "$sample")"
    done
}

# Runs a program with one option in the work folder (no developer list there) and keeps its
# output in ANSWER. Returns 124 when it has not ended after WAIT_ANSWER seconds: a program that
# does not know the option opens its window instead of answering.
ask() {
    local status=0
    [[ $1 == */* ]] && set -- "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" "${@:2}"
    ANSWER=$(cd "$WORK" && QT_QPA_PLATFORM=offscreen timeout -k 2 "$WAIT_ANSWER" "$@" </dev/null 2>&1) || status=$?
    return "$status"
}
