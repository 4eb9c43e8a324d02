#!/usr/bin/env bash
# Runs a Windows program of the build tree under Wine: wine-run.sh BUILD_DIR PROGRAM [ARGS...].
# The Wine prefix is the build tree's own (BUILD_DIR/wine, or $WINEPREFIX), made on first use and
# set to Windows 10; the Qt DLLs and the MinGW runtime are found through WINEPATH (Qt finds its
# plugins beside its DLLs), and the program sees the environment of a Windows session (below).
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
# A Windows session gives a program no DISPLAY, WAYLAND_DISPLAY or QT_ variable, but Wine copies
# the Linux environment into the Windows one. The tests' launcher (vireon_windowsenv.exe, built
# with them) removes those from the program's environment (Wine keeps DISPLAY on its Linux side,
# where it reaches the X server) and sets only what $VIREON_WINDOWS_ENV names (NAME=VALUE, space
# separated): a test's own settings. Without the launcher (a tree built without tests) the
# program gets the environment as Wine makes it.
launcher=$build/vireon_windowsenv.exe
if [ -f "$launcher" ]; then
  read -ra settings <<<"${VIREON_WINDOWS_ENV:-}"
  program=$1
  shift
  [[ $program == /* ]] && program=$(windows_path "$program")
  exec wine "$launcher" "${settings[@]}" -- "$program" "$@"
fi
exec wine "$@"
