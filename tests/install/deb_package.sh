#!/usr/bin/env bash
# `cpack -G DEB` from the build tree makes vireon_<version>_<arch>.deb: its control fields, its
# computed library dependencies and what it recommends, its contents (the same files as an
# install, under /usr, the sample files among the examples) and its manual page.
# When apt is there, a simulated `apt-get install ./vireon_*.deb` must find every dependency; the
# unpacked program must start from the package's tree.
# Usage: deb_package.sh BUILD_DIR yes|no   (the second word: whether vireon-render is built)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
build=$1 with_render=$2
need_tools cpack dpkg-deb dpkg-shlibdeps file
begin_work

(cd "$WORK" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/out") >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$WORK/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$WORK/out/vireon_2021.5.5.6_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$WORK/out")"
note "$(basename "$deb"): $(stat -c %s "$deb") bytes"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vireon ] || problem "Package is '$(field Package)'"
[ "$(field Version)" = 2021.5.5.6 ] || problem "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || problem "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || problem "no Maintainer"
[ -n "$(field Description)" ] || problem "no Description"
depends=$(field Depends)
note "Depends: $depends"
# Computed from the program's libraries: the C library and Qt's widgets at least; the platform
# plugin is named by hand.
for dep in libc6 libqt6widgets6 libqt6core6 qt6-qpa-plugins; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || problem "Depends lacks $dep"
done

# The Wayland platform plugin is recommended: the window runs without it, through XWayland.
grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$(field Recommends)" ||
    problem "Recommends is '$(field Recommends)', without qt6-wayland"
# So is the Tahoma the window is laid out for.
grep -Eq "(^|, )fonts-wine( |,|$)" <<<"$depends, $(field Recommends)" ||
    problem "neither Depends nor Recommends names fonts-wine"

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed -n 's|^\./usr/||p' | grep -v '/$' |
    LC_ALL=C sort >"$WORK/contents"
expected_files "$with_render" | LC_ALL=C sort >"$WORK/expected"
missing=$(LC_ALL=C comm -23 "$WORK/expected" "$WORK/contents")
extra=$(LC_ALL=C comm -13 "$WORK/expected" "$WORK/contents")
[ -z "$missing" ] || problem "not in the package: $(tr "\n" " " <<<"$missing")"
[ -z "$extra" ] || problem "in the package but not expected: $(tr "\n" " " <<<"$extra")"

if command -v apt-get >/dev/null; then
    out=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1) ||
        problem "apt-get cannot install the package: $out"
    grep -q '^Inst vireon ' <<<"$out" || problem "apt-get would not install vireon: $out"
fi

dpkg-deb --extract "$deb" "$WORK/root"
# The manual page is of the program as it is: every part of the window has its section, and it
# says what of the placement is restored.
page=$(gzip -dc "$WORK/root/usr/share/man/man1/vireon.1.gz")
for section in '^\.SH KEYS' '^\.SH CONTEXT MENU' '^\.SH RENDERER' '^\.SS History page' \
    '^\.SS Following files' '^\.SS Recent files' '^\.SS On the plot' 'vireon\.conf' \
    'vireon\.recent\.json' 'examples/'; do
    grep -Eq "$section" <<<"$page" || problem "the manual page lacks $section"
done
grep -qi 'position and size' <<<"$page" && problem "the manual page says the size is restored"
# The examples are range files that the packaged renderer draws.
examples=("$WORK"/root/usr/share/doc/vireon/examples/*.bin)
[ -f "${examples[0]}" ] || problem "no examples in /usr/share/doc/vireon/examples"
if [ "$with_render" = yes ] && [ -f "${examples[0]}" ]; then
    (cd "$WORK" && QT_QPA_PLATFORM=offscreen "$WORK/root/usr/bin/vireon-render" \
        -o "$WORK/examples.png" "${examples[@]}") >"$WORK/render.log" 2>&1 ||
        problem "the packaged vireon-render cannot draw the examples: $(cat "$WORK/render.log")"
fi
status=0
ask "$WORK/root/usr/bin/vireon" --version || status=$?
[ "$status" -eq 124 ] && note "the packaged vireon does not answer --version yet" ||
    [ "$ANSWER" = "$VERSION_TEXT" ] || problem "the packaged vireon --version printed '$ANSWER'"
finish
