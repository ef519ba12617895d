#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS
# (default 10), starting from its seed corpus in tests/fuzz/<target>/corpus.
# New inputs go to build-fuzz/corpus/<target>, never into the tree; a crash
# leaves its input in build-fuzz/crashes/ and fails the script.
#
#   scripts/fuzz.sh                 # every target, 10 seconds each (CI)
#   scripts/fuzz.sh 600 mountinfo   # one target for ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
dir=${FUZZ_BUILD_DIR:-build-fuzz}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSTICKGUARD_FUZZ=ON ${FUZZ_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for corpus in tests/fuzz/*/corpus; do
    targets+=("$(basename "$(dirname "$corpus")")")
  done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp}
export QT_QPA_PLATFORM=offscreen
mkdir -p "$dir/crashes"
for target in "${targets[@]}"; do
  echo "fuzz: $target for ${seconds}s"
  mkdir -p "$dir/corpus/$target"
  dict=()
  for file in tests/fuzz/"$target"/*.dict; do
    [ -e "$file" ] && dict=(-dict="$file")
  done
  "$dir/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$dir/crashes/$target-" "$dir/corpus/$target" "tests/fuzz/$target/corpus" \
    2>"$dir/$target.log" || {
    tail -n 60 "$dir/$target.log" >&2
    echo "fuzz: $target failed; the input is in $dir/crashes/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$dir/$target.log" || true
done
