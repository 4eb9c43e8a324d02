#!/usr/bin/env bash
# The installer of BUILD_DIR (argument 1) under Wine: a silent install (/S) puts the programs into
# Program Files with a Start-menu entry and the "Open with" entry for range files, the program's
# icon on the installer, the uninstaller, the program and the entry; the installed
# vireon.exe runs without the build tree (no WINEPATH) and answers --version; the portable zip
# holds the same programs; a silent uninstall removes every file and registry entry it made and
# leaves the user's settings key alone.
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
"$run" "$build" cmd /c exit 0 # the prefix exists

drive=$WINEPREFIX/drive_c
target="$drive/Program Files/Vireon"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
settings='HKCU\Software\Kestova\Vireon'
reg() { wine reg "$@" 2>/dev/null | tr -d '\r'; }
files_now() { find "$drive/Program Files" "$drive/ProgramData" -xdev 2>/dev/null | sort; }

rm -rf "$target"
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

# Installed, it needs nothing of the build tree.
version=$(cd "$drive" && env -u WINEPATH -u QT_PLUGIN_PATH wine "$target/vireon.exe" --version | tr -d '\r')
echo "installed vireon.exe --version: $version"
[ "$version" = "vireon 2021.5.5.6" ] || problem "the installed program answered '$version'"
render=$(cd "$drive" && env -u WINEPATH -u QT_PLUGIN_PATH wine "$target/vireon-render.exe" --version | tr -d '\r')
[ "$render" = "vireon-render 2021.5.5.6" ] || problem "the installed renderer answered '$render'"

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

[ $failures -eq 0 ] || exit 1
echo "Windows installer: all checks passed"
