#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts exactly the expected files in place, and the
# desktop files pass their validators: the desktop entry, the AppStream metadata (offline), and
# the MIME package, which gives range files the program's type, and the desktop database, which
# makes the program's entry the one that opens them.
# Usage: install_tree.sh BUILD_DIR yes|no   (the second word: whether vireon-render is built)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$1 with_render=$2
need_tools desktop-file-validate appstreamcli update-mime-database xdg-mime gio
begin_work
prefix=$WORK/prefix

cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"
expected_files "$with_render" | LC_ALL=C sort >"$WORK/expected"
(cd "$prefix" && find . -type f -printf '%P\n' -o -type l -printf '%P\n') | LC_ALL=C sort >"$WORK/installed"
missing=$(LC_ALL=C comm -23 "$WORK/expected" "$WORK/installed")
extra=$(LC_ALL=C comm -13 "$WORK/expected" "$WORK/installed")
[ -z "$missing" ] || problem "not installed: $(tr "\n" " " <<<"$missing")"
[ -z "$extra" ] || problem "installed but not expected: $(tr "\n" " " <<<"$extra")"
note "$(wc -l <"$WORK/installed") files installed"
programs=(bin/vireon)
[ "$with_render" = yes ] && programs+=(bin/vireon-render)
for program in "${programs[@]}"; do
    [ -x "$prefix/$program" ] || problem "$program is not executable"
done

share=$prefix/share
desktop=$share/applications/$DESKTOP_ID.desktop
metainfo=$share/metainfo/$DESKTOP_ID.metainfo.xml
out=$(desktop-file-validate "$desktop" 2>&1) || problem "desktop-file-validate: $out"
[ -z "$out" ] || problem "desktop-file-validate remarks: $out"
grep -qx "Icon=$DESKTOP_ID" "$desktop" || problem "the desktop entry does not name the icon $DESKTOP_ID"
grep -qx 'Exec=vireon %F' "$desktop" || problem "the desktop entry does not start vireon with files"
grep -qx 'MimeType=application/x-vireon-polardata;' "$desktop" || problem "the desktop entry lacks the range file type"
out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || problem "appstreamcli: $out"
grep -q '^[EWIP]:' <<<"$out" && problem "appstreamcli remarks: $out"
grep -q "<id>$DESKTOP_ID</id>" "$metainfo" || problem "the metainfo id is not $DESKTOP_ID"
grep -q "<launchable type=\"desktop-id\">$DESKTOP_ID.desktop</launchable>" "$metainfo" ||
    problem "the metainfo does not launch $DESKTOP_ID.desktop"
grep -q '<release version="2021.5.5.6"' "$metainfo" || problem "the metainfo lacks release 2021.5.5.6"
for page in "$share"/man/man1/*.1.gz; do
    gzip -t "$page" || problem "$page is not a whole gzip file"
done
# The copyright file carries the licence of LICENSE word for word, in its own layout.
cmp -s <(sed -n '/^Permission/,$p' "$(dirname "$0")/../../LICENSE") \
    <(sed -n '/^ Permission is hereby granted/,/^ SOFTWARE\.$/p' \
        "$prefix/share/doc/vireon/copyright" | sed 's/^ //; s/^\.$//') ||
    problem "the licence in the copyright file differs from LICENSE"
zcat "$prefix/share/doc/vireon/changelog.gz" | head -1 | grep -q '^vireon (2021\.5\.5\.6) ' ||
    problem "changelog.gz does not begin with version 2021.5.5.6"

# MIME: the database built from the installed package alone, asked through xdg-utils (with GIO
# behind it) and directly through GIO. A name that only looks alike keeps its generic type.
export XDG_DATA_DIRS=$share XDG_DATA_HOME=$WORK/no-data XDG_CURRENT_DESKTOP=GNOME
update-mime-database "$share/mime" || fail "update-mime-database failed"
mkdir -p "$WORK/files"
head -c 5760 /dev/zero >"$WORK/files/polardata.bin"
cp "$WORK/files/polardata.bin" "$WORK/files/polardata-2018-10-24.bin"
cp "$WORK/files/polardata.bin" "$WORK/files/coverage.bin"
for name in polardata.bin polardata-2018-10-24.bin; do
    type=$(xdg-mime query filetype "$WORK/files/$name" 2>&1) || true
    [ "$type" = application/x-vireon-polardata ] || problem "xdg-mime gives $name the type '$type'"
done
type=$(xdg-mime query filetype "$WORK/files/coverage.bin" 2>&1) || true
[ "$type" != application/x-vireon-polardata ] || problem "coverage.bin was taken for a range file"
type=$(gio info -a standard::content-type "$WORK/files/polardata.bin" 2>/dev/null | awk '/content-type/ { print $2 }')
[ "$type" = application/x-vireon-polardata ] || problem "gio gives polardata.bin the type '$type'"
note "polardata.bin is $type"

# The desktop database built from the installed entry makes it the one that opens range files.
need_tools update-desktop-database
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
export XDG_CONFIG_HOME=$WORK/no-config XDG_CONFIG_DIRS=$WORK/no-config
opener=$(xdg-mime query default application/x-vireon-polardata 2>&1) || true
[ "$opener" = "$DESKTOP_ID.desktop" ] || problem "range files open with '$opener', not $DESKTOP_ID.desktop"
finish
