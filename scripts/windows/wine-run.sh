#!/usr/bin/env bash
# Runs a Windows program of the build tree under Wine: wine-run.sh BUILD_DIR PROGRAM [ARGS...].
# The Wine prefix is the build tree's own (BUILD_DIR/wine, or $WINEPREFIX), made on first use and
# set to Windows 10; the Qt DLLs, its plugins and the MinGW runtime are found through WINEPATH, and
# the QT_ variables of the environment reach the program.
# CMake names it as the cross-compiling emulator, so `ctest` in the build tree runs the tests.
set -euo pipefail
build=$(cd "$1" && pwd)
shift

export WINEPREFIX=${WINEPREFIX:-$build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer on a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64

windows_path() { # the Z: drive is the root of the Linux file system
  local path=$1
  printf 'Z:%s' "${path//\//\\}"
}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wine winecfg -v win10 >/dev/null 2>&1 || true
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi

qt=$build/qt6-win64
runtime=(
  "$qt/bin"
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix
  /usr/x86_64-w64-mingw32/lib
)
winepath=
for dir in "${runtime[@]}"; do
  winepath+="${winepath:+;}$(windows_path "$dir")"
done
export WINEPATH=$winepath
export QT_PLUGIN_PATH=$(windows_path "$qt/plugins")
# Wine keeps the QT_ variables from Windows programs (they are the Linux Qt's) and gives them
# WINEQT_... as QT_... instead: so QT_QPA_PLATFORM and the others reach the Windows Qt.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
exec wine "$@"
