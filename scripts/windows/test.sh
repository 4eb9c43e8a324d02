#!/usr/bin/env bash
# Builds the Windows programs and tests (scripts/windows/build.sh) and runs under Wine: the core
# tests with the offscreen platform (ctest in build-win/), then, with --e2e, the real vireon.exe
# on a private X server (tests/windows/e2e.sh), then, with --package, the portable folder and
# the installer, installed silently and uninstalled again (tests/windows/installer.sh).
# Without Qt for Windows or without Wine it says so on one line and ends with status 0, so that
# CI goes on; --strict makes that a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VIREON_WIN_BUILD_DIR:-$root/build-win}
tarball=${VIREON_WINDOWS_QT_TARBALL:-$root/../shared/qt6-win64-6.4.2.tar.xz}

e2e=no package=no strict=no
for arg in "$@"; do
  case $arg in
    --e2e) e2e=yes ;;
    --package) package=yes ;;
    --all) e2e=yes package=yes ;;
    --strict) strict=yes ;;
    *) echo "Usage: $0 [--e2e] [--package] [--all] [--strict]" >&2; exit 2 ;;
  esac
done

skip() {
  echo "Windows tests skipped: $*"
  [ "$strict" = yes ] && exit 1
  exit 0
}
[ -f "$tarball" ] || [ -f "$build/qt6-win64/lib/cmake/Qt6/Qt6Config.cmake" ] ||
  skip "no Qt for Windows ($tarball)"
"$root/scripts/install-deps.sh" --test >/dev/null 2>&1 || true
command -v wine >/dev/null || skip "Wine is not installed"

build_args=(--tests)
[ "$package" = yes ] && build_args+=(--package)
"$root/scripts/windows/build.sh" "${build_args[@]}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh;$build"

export WINEPREFIX=$build/wine
# Whatever happens, no Wine server of this prefix outlives the tests.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

start=$SECONDS
# One test at a time: they share the prefix's Wine server, made persistent here so that it is
# started once and not for every program (about 8 s each otherwise).
"$root/scripts/windows/wine-run.sh" "$build" cmd /c exit 0
(wineserver -p >/dev/null 2>&1 &)
(cd "$build" && ctest --output-on-failure --timeout 300)
echo "Windows core tests under Wine: $((SECONDS - start)) s"

if [ "$e2e" = yes ]; then
  start=$SECONDS
  bash "$root/tests/windows/e2e.sh" "$build"
  echo "Windows end-to-end test: $((SECONDS - start)) s"
fi
if [ "$package" = yes ]; then
  start=$SECONDS
  bash "$root/tests/windows/installer.sh" "$build"
  echo "Windows installer test: $((SECONDS - start)) s"
fi
