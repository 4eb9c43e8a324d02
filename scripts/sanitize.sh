#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# $VIREON_ASAN_BUILD_DIR) and runs the test suite there. Any sanitizer report fails the run.
# The end-to-end tests (they need an X server) and the format check (no code runs) are left out;
# extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VIREON_ASAN_BUILD_DIR:-$root/build-asan}
jobs=${VIREON_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIREON_WERROR=ON \
    -DVIREON_SANITIZE=ON -DVIREON_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"

# halt_on_error with -fno-sanitize-recover: the first report ends the test program, which fails.
# Leak detection is on: the suite leaks nothing, Qt and the libraries it loads included.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:report_error_type=1
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 --parallel "$jobs" \
    --exclude-regex '^(e2e_|format_check$)' "$@"
