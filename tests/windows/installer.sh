#!/usr/bin/env bash
# The installer of BUILD_DIR (argument 1) under Wine: a silent install (/S) puts the programs into
# Program Files with a Start-menu entry and the "Open with" entry for range files (its icon, one
# program for several files), the program's icon on the installer, the uninstaller, the program
# and the entry, and its size for Add or remove programs; every DLL is stripped (the installed
# folder at most 35 MB); the installed vireon.exe runs without the build tree (no WINEPATH) and
# answers --version; while it runs (on an X server of this test's own), installing and
# uninstalling silently refuse with a message and exit status 3 and change nothing; the portable
# zip holds the same programs; a silent uninstall removes every file and registry entry it made
# and leaves the user's settings key alone; a per-user install (/CurrentUser) goes into the
# user's programs folder and the user's registry, and is removed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: installer.sh BUILD_DIR}" && pwd)
run=$root/scripts/windows/wine-run.sh
export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
installer=$build/Vireon-2021.5.5.6-win64-setup.exe
zip=$build/Vireon-2021.5.5.6-win64-portable.zip
failures=0
problem() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
[ -f "$installer" ] || { echo "FAIL: no installer $installer" >&2; exit 1; }
# An X server of the test's own, for the program run while installing; the Wine server is
# started afresh on it (one left by other tests keeps a desktop without a display).
rm -f "$build/installer-display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$build/installer-display" 2>/dev/null &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 40); do [ -s "$build/installer-display" ] && break; sleep 0.25; done
export DISPLAY=:$(cat "$build/installer-display")
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
"$run" "$build" cmd /c exit 0 # the prefix exists

drive=$WINEPREFIX/drive_c
target="$drive/Program Files/Vireon"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
settings='HKCU\Software\Kestova\Vireon'
reg() { wine reg "$@" 2>/dev/null | tr -d '\r'; }
files_now() { find "$drive/Program Files" "$drive/ProgramData" -xdev 2>/dev/null | sort; }

rm -rf "$target"
rm -f "$menu/Vireon.lnk"
files_now >"$build/installer-before.txt"
reg add "$settings" /v FormLeft /t REG_DWORD /d 7 /f >/dev/null

wine "$installer" /S
wineserver -w
[ -f "$target/vireon.exe" ] || problem "vireon.exe is not in Program Files\\Vireon"
[ -f "$target/platforms/qwindows.dll" ] || problem "the windows platform plugin is not installed"
[ -f "$target/Uninstall.exe" ] || problem "no uninstaller"
[ -f "$menu/Vireon.lnk" ] || problem "no Start-menu entry"
# The installer, the uninstaller and the program show the program's icon, and so does the
# Start-menu entry (its link names an icon: HasIconLocation, bit 6 of the link's flags).
icons() { bash "$root/tests/windows/icon.sh" "$1" "$root/data/icons/hicolor" com.kestova.vireon; }
for program in "$installer" "$target/Uninstall.exe" "$target/vireon.exe"; do
  icons "$program" || problem "$(basename "$program") does not carry the program's icon"
done
link_flags=$(od -An -tu4 -j20 -N4 "$menu/Vireon.lnk" 2>/dev/null | tr -d ' ')
[ $(( ${link_flags:-0} & 64 )) -ne 0 ] || problem "the Start-menu entry names no icon"
reg query 'HKLM\Software\Classes\Applications\vireon.exe\shell\open\command' | grep -q 'vireon.exe' ||
  problem "no \"Open with\" command for vireon.exe"
reg query 'HKLM\Software\Classes\.bin\OpenWithProgids' | grep -q 'Kestova.Vireon.RangeFile' ||
  problem "range files (.bin) do not list Vireon under \"Open with\""
reg query 'HKLM\Software\Classes\Kestova.Vireon.RangeFile\DefaultIcon' | grep -q 'vireon.exe",0' ||
  problem "range files have no DefaultIcon"
reg query 'HKLM\Software\Classes\Kestova.Vireon.RangeFile\shell\open' | grep -Eq 'MultiSelectModel +REG_SZ +Player' ||
  problem "several range files chosen in Explorer would start one program each"
size_kib=$(reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireon' /v EstimatedSize |
  awk '$1 == "EstimatedSize" { print $3 }')
size_kib=${size_kib:+$((size_kib))}
installed=$(du -sb "$target" | cut -f1)
echo "installed: $installed bytes; EstimatedSize ${size_kib:-none} KiB"
[ "$installed" -le 35000000 ] || problem "the installed folder takes $installed bytes, more than 35 MB"
[ -n "$size_kib" ] && [ $((size_kib * 1024)) -ge $((installed - 1048576)) ] && [ $((size_kib * 1024)) -le $((installed + 1048576)) ] ||
  problem "EstimatedSize ${size_kib:-none} KiB is not the installed size ($installed bytes)"
unstripped=$(find "$target" -name '*.dll' -exec sh -c 'x86_64-w64-mingw32-objdump -h "$1" | grep -q " .debug_" && echo "$1"' _ {} \;)
[ -z "$unstripped" ] || problem "DLLs installed with debugging sections: $unstripped"

# Installed, it needs nothing of the build tree.
version=$(cd "$drive" && env -u WINEPATH -u QT_PLUGIN_PATH wine "$target/vireon.exe" --version | tr -d '\r')
echo "installed vireon.exe --version: $version"
[ "$version" = "vireon 2021.5.5.6" ] || problem "the installed program answered '$version'"
render=$(cd "$drive" && env -u WINEPATH -u QT_PLUGIN_PATH wine "$target/vireon-render.exe" --version | tr -d '\r')
[ "$render" = "vireon-render 2021.5.5.6" ] || problem "the installed renderer answered '$render'"

# While the installed program runs, neither the installer nor the uninstaller replaces or
# removes anything: silent, each says why on the console and ends with status 3. (The
# uninstaller reports its status when it runs in place, _?=FOLDER, as a script runs it.)
windows_target='C:\Program Files\Vireon'
(cd "$drive" && env -u WINEPATH \
  wine "$build/vireon_windowsenv.exe" -- "$windows_target\vireon.exe" >/dev/null 2>&1) &
running=$!
started() { xdotool search --onlyvisible --name ' - V' >/dev/null 2>&1; }
# (The first program on a fresh Wine server waits for its desktop.)
for _ in $(seq 360); do started && break; sleep 0.5; done
started || problem "the installed vireon.exe shows no window"
before=$(stat -c %Y "$target/vireon.exe")
said=$(wine "$installer" /S 2>&1 | tr -d '\r') && status=0 || status=$?
echo "installer while Vireon runs: status $status, '$said'"
[ "$status" = 3 ] || problem "the installer run while Vireon runs ended with status $status, not 3"
grep -q 'Vireon is running' <<<"$said" || problem "the installer did not say that Vireon is running"
# (_?= takes the rest of the line, unquoted: a batch file passes it as a script would.)
printf '@"%s\\Uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$windows_target" "$windows_target" \
  >"$build/uninstall-in-place.cmd"
said=$(wine cmd /c "$(printf 'Z:%s' "${build//\//\\}")\\uninstall-in-place.cmd" 2>&1 | tr -d '\r') && status=0 || status=$?
echo "uninstaller while Vireon runs: status $status, '$said'"
[ "$status" = 3 ] || problem "the uninstaller run while Vireon runs ended with status $status, not 3"
grep -q 'Vireon is running' <<<"$said" || problem "the uninstaller did not say that Vireon is running"
[ -f "$target/vireon.exe" ] && [ "$(stat -c %Y "$target/vireon.exe")" = "$before" ] ||
  problem "the installed program was changed while it ran"
[ -f "$target/Qt6Core.dll" ] || problem "the uninstaller removed files while Vireon ran"
window=$(xdotool search --onlyvisible --name ' - V' 2>/dev/null | head -n1) || true
if [ -n "$window" ]; then # its Close button has the focus
  timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  xdotool key space
fi
for _ in $(seq 60); do kill -0 $running 2>/dev/null || break; sleep 0.5; done
if kill -0 $running 2>/dev/null; then
  problem "the installed vireon.exe did not end after its Close button"
  wine taskkill /f /im vireon.exe >/dev/null 2>&1 || true
fi
wait $running 2>/dev/null || true

# The portable zip holds what the installer installs.
listing=$(unzip -Z1 "$zip" 2>/dev/null || python3 -c 'import sys,zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip")
for file in vireon.exe vireon-render.exe Qt6Core.dll libstdc++-6.dll libwinpthread-1.dll platforms/qwindows.dll; do
  grep -qx "Vireon-2021.5.5.6-win64/$file" <<<"$listing" || problem "the portable zip lacks $file"
done

wine "$target/Uninstall.exe" /S
wineserver -w
sleep 1
wineserver -w
[ ! -e "$target" ] || problem "Program Files\\Vireon is still there: $(ls "$target" | tr '\n' ' ')"
files_now >"$build/installer-after.txt"
if ! diff -u "$build/installer-before.txt" "$build/installer-after.txt" >"$build/installer-diff.txt"; then
  problem "the uninstaller left files behind: $(grep '^+/' "$build/installer-diff.txt" | tr '\n' ' ')"
fi
reg query 'HKLM\Software\Classes\Applications\vireon.exe' >/dev/null && problem "the \"Open with\" entry stays"
reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireon' >/dev/null &&
  problem "the uninstall entry stays"
reg query "$settings" | grep -q 'FormLeft' || problem "the user's settings key went with the program"
reg delete "$settings" /f >/dev/null || true

# For the current user only: the user's programs folder and registry, no administrator needed.
user_programs=$(find "$drive/users" -maxdepth 4 -type d -path '*/AppData/Local' -not -path '*/Public/*' | head -n1)/Programs
wine "$installer" /S /CurrentUser
wineserver -w
[ -f "$user_programs/Vireon/vireon.exe" ] || problem "the per-user install put no vireon.exe into $user_programs/Vireon"
reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireon' | grep -q 'InstallLocation' ||
  problem "the per-user install has no uninstall entry of the user's"
reg query 'HKCU\Software\Classes\Applications\vireon.exe\shell\open\command' | grep -q 'vireon.exe' ||
  problem "the per-user install has no \"Open with\" entry of the user's"
reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireon' >/dev/null &&
  problem "the per-user install wrote the machine's uninstall entry"
wine "$user_programs/Vireon/Uninstall.exe" /S
wineserver -w
sleep 1
wineserver -w
[ ! -e "$user_programs/Vireon" ] || problem "the per-user uninstall left $user_programs/Vireon"
reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireon' >/dev/null &&
  problem "the per-user uninstall entry stays"
reg query 'HKCU\Software\Classes\Applications\vireon.exe' >/dev/null && problem "the per-user \"Open with\" entry stays"

[ $failures -eq 0 ] || exit 1
echo "Windows installer: all checks passed"
