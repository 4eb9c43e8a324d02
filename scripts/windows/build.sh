#!/usr/bin/env bash
# Cross-builds Vireon for 64-bit Windows into build-win/ (or $VIREON_WIN_BUILD_DIR): installs the
# Debian packages it needs, unpacks Qt for Windows (from $VIREON_WINDOWS_QT_TARBALL, by default
# ../shared/qt6-win64-6.4.2.tar.xz beside the checkout) once, configures the one CMake tree with
# cmake/mingw64-windows.cmake and builds vireon.exe, vireon-render.exe and, with --tests, the
# tests. `--package` then makes the portable folder, its zip and the installer.
# Arguments after the options go to the configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VIREON_WIN_BUILD_DIR:-$root/build-win}
tarball=${VIREON_WINDOWS_QT_TARBALL:-$root/../shared/qt6-win64-6.4.2.tar.xz}

tests=OFF package=no
while [ $# -gt 0 ]; do
  case $1 in
    --tests) tests=ON ;;
    --package) package=yes ;;
    --) shift; break ;;
    *) break ;;
  esac
  shift
done

"$root/scripts/install-deps.sh" --test

qt=$build/qt6-win64
if [ ! -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  if [ ! -f "$tarball" ]; then
    echo "Qt for Windows not found: $tarball (set VIREON_WINDOWS_QT_TARBALL)" >&2
    exit 1
  fi
  echo "Unpacking $tarball"
  mkdir -p "$build"
  tar -xJf "$tarball" -C "$build"
fi

# GeographicLib built for MinGW (from $VIREON_WINDOWS_GEOGRAPHICLIB_TARBALL, by default
# ../shared/geographiclib-win64-2.1.2.tar.xz), unpacked the same way.
geographiclib=$build/geographiclib-win64
geographiclib_tarball=${VIREON_WINDOWS_GEOGRAPHICLIB_TARBALL:-$root/../shared/geographiclib-win64-2.1.2.tar.xz}
if [ ! -f "$geographiclib/lib/cmake/GeographicLib/geographiclib-config.cmake" ]; then
  if [ ! -f "$geographiclib_tarball" ]; then
    echo "GeographicLib for Windows not found: $geographiclib_tarball" \
      "(set VIREON_WINDOWS_GEOGRAPHICLIB_TARBALL)" >&2
    exit 1
  fi
  echo "Unpacking $geographiclib_tarball"
  mkdir -p "$build"
  tar -xJf "$geographiclib_tarball" -C "$build"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIREON_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-windows.cmake" -DVIREON_WINDOWS_QT="$qt" \
  -DGeographicLib_DIR="$geographiclib/lib/cmake/GeographicLib" \
  -DVIREON_TESTS=$tests -DVIREON_BENCH=OFF "$@" >/dev/null
targets=(--target vireon vireon-render)
[ "$tests" = ON ] && targets+=(vireon_windows_tests)
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
if [ "$package" = yes ]; then
  cmake --build "$build" --target vireon_portable vireon_installer
fi
