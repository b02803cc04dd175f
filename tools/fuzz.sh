#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under the address and undefined-behaviour sanitizers
# and runs each in turn for the given minutes (10 by default), at the lowest priority, starting from its
# seeds in tests/fuzz/corpus/<target>. Installs clang from Debian when it is missing.
#
#   tools/fuzz.sh [minutes] [target...]     e.g. tools/fuzz.sh 10, tools/fuzz.sh 2 fuzz_rtf fuzz_vok
#
# FUZZ_JOBS=2 runs two targets at a time. Inputs a run finds are kept in build/fuzz/corpus/<target>
# (not in the repository); a crash, a sanitizer report, a broken invariant, a hang or a memory blow-up leaves
# its input as build/fuzz/findings/<target>-*. The summary gives each target's executions and result; the
# exit status is 1 when any target found something.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${1:-10}
shift || true
build=${VOCITOR_FUZZ_BUILD:-$root/build/fuzz}
jobs=${FUZZ_JOBS:-1}

case "$minutes" in
'' | *[!0-9]*) echo "fuzz.sh: the minutes must be a whole number, not \"$minutes\"" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
    echo "Installing clang"
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update </dev/null
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y clang </dev/null || exit 2
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DVOCITOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || exit 2
fi
nice -n 19 cmake --build "$build" --target fuzzers -j "${FUZZ_BUILD_JOBS:-2}" || exit 2

targets=("$@")
if ((${#targets[@]} == 0)); then
    for dir in "$root"/tests/fuzz/corpus/*/; do
        targets+=("fuzz_$(basename "$dir")")
    done
fi

mkdir -p "$build/findings" "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen

run_one() {
    local target=$1 seeds=$root/tests/fuzz/corpus/${1#fuzz_}
    local corpus=$build/corpus/$target log=$build/logs/$target.log
    mkdir -p "$corpus"
    echo "$target: $minutes minutes"
    # -rss_limit_mb: an input that makes a reader take more than 3 GB is a finding, not a slow machine.
    nice -n 19 "$build/tests/fuzz/$target" "$corpus" "$seeds" \
        -max_total_time=$((minutes * 60)) -timeout=60 -rss_limit_mb=3072 -max_len=262144 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" >"$log" 2>&1
    echo $? >"$log.status"
}

running=0
for target in "${targets[@]}"; do
    if [ ! -x "$build/tests/fuzz/$target" ]; then
        echo "fuzz.sh: no target $target" >&2
        exit 2
    fi
    run_one "$target" &
    running=$((running + 1))
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
done
wait

found=0
printf '\n%-16s %14s  %s\n' target executions result
for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    status=$(cat "$log.status" 2>/dev/null || echo "?")
    if [ "$status" = 0 ]; then
        result="no finding"
    else
        found=1
        what=$(grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error|invariant broken' "$log")
        result="FINDING (${what:-exit status $status}); see $log"
    fi
    printf '%-16s %14s  %s\n' "$target" "${execs:-?}" "$result"
done
exit $found
