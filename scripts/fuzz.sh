#!/usr/bin/env bash
# Runs fuzz targets of the sanitizer build (build-sanitize/, see scripts/sanitize.sh).
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 info_plist
# SECONDS per target (30); all targets when none is named; FUZZ_JOBS at once (half the cores).
# Found inputs are kept in build-sanitize/fuzz/found/<target>/. A crash, leak, hang or broken
# property fails the run and prints the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
fuzz=${FUZZ_DIR:-build-sanitize/fuzz}
[ -f "$fuzz/targets.txt" ] || { echo "no sanitizer build: run scripts/sanitize.sh first" >&2; exit 2; }
jobs=${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# The Info.plist target writes a file per input: on a disk that is slow, in memory it is not.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

run_one() {
    local target=$1 seeds=$2
    local name=${target#fuzz_} found="$fuzz/found/${target#fuzz_}" out="$results/${target#fuzz_}"
    mkdir -p "$found" "$out"
    if nice -n 19 "$fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$out/" "$found" "$seeds" >"$out/log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log")
        echo "fuzz $name: clean, $runs executions in ${seconds} s"
        return 0
    fi
    echo "fuzz $name: FAILED"
    tail -n 60 "$out/log"
    for input in "$out"/*; do
        [ "$(basename "$input")" = log ] && continue
        echo "--- input $(basename "$input"), $(stat -c %s "$input") bytes; to reproduce:"
        echo "    base64 -d > input <<'END'"
        head -c 65536 "$input" | base64 | sed 's/^/    /'
        echo "    END"
        echo "    $fuzz/$target input"
    done
    return 1
}

targets=()
while read -r target seeds; do
    if (($# == 0)) || [[ " $* " == *" ${target#fuzz_} "* ]]; then
        targets+=("$target $seeds")
    fi
done <"$fuzz/targets.txt"
((${#targets[@]})) || { echo "no such fuzz target: $*" >&2; exit 2; }

for entry in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    # shellcheck disable=SC2086
    (run_one $entry >"$results/$(basename "${entry%% *}").report" 2>&1 || touch "$results/failed") &
done
wait
cat "$results"/*.report
[ ! -e "$results/failed" ]
