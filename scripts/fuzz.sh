#!/usr/bin/env bash
# Fuzzes the range file reader, a whole reload in the window and the file set's text form for a
# bounded time: scripts/fuzz.sh [SECONDS] (default 60, shared out over the targets). Builds the
# libFuzzer targets with clang in build-fuzz/ (or $VIREON_FUZZ_BUILD_DIR), writes a fresh seed
# corpus of generated range files, and fails on the first crash, sanitizer report, hang or broken
# check. The input that caused it is kept in build-fuzz/fuzz/artifacts/TARGET/; replay it with
# build-fuzz/fuzz/TARGET FILE. What the targets found so far is kept in build-fuzz/fuzz/corpus/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VIREON_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${VIREON_JOBS:-$(nproc)}
seconds=${1:-60}

# Target, share of the time, dictionary, whether it reads the range file seeds.
targets=(fuzz_polarfilereader fuzz_reload fuzz_filelist)
declare -A share=([fuzz_polarfilereader]=2 [fuzz_reload]=2 [fuzz_filelist]=1)
declare -A dict=([fuzz_polarfilereader]=polarfile.dict [fuzz_reload]=polarfile.dict
    [fuzz_filelist]=filelist.dict)
declare -A seeded=([fuzz_polarfilereader]=1 [fuzz_reload]=1 [fuzz_filelist]=0)
# Three whole records and a little more: every path of the reader, and still hundreds of inputs
# a second.
max_len=17288

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIREON_WERROR=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DVIREON_FUZZ=ON -DVIREON_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" fuzz_seeds

out=$build/fuzz
rm -rf "$out/seeds" "$out/tmp"
mkdir -p "$out/tmp" "$out/logs"
"$out/fuzz_seeds" "$out/seeds"

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TMPDIR=$out/tmp
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp

shares=0
for target in "${targets[@]}"; do shares=$((shares + share[$target])); done
status=0
for target in "${targets[@]}"; do
    time=$((seconds * share[$target] / shares))
    ((time >= 1)) || time=1
    mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
    corpora=("$out/corpus/$target")
    ((seeded[$target])) && corpora+=("$out/seeds")
    log=$out/logs/$target.log
    echo "== $target: ${time}s"
    # -timeout: one input running this long counts as a hang.
    if "$out/$target" -max_total_time="$time" -max_len="$max_len" -timeout=10 \
        -rss_limit_mb=4096 -dict="$root/fuzz/${dict[$target]}" \
        -artifact_prefix="$out/artifacts/$target/" -print_final_stats=1 "${corpora[@]}" \
        >"$log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || true
    else
        status=1
        echo "$target FAILED; the input is in $out/artifacts/$target/, the log in $log"
        tail -n 60 "$log"
    fi
done
exit $status
