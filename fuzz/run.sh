#!/usr/bin/env bash
# Builds the fuzzers with clang, AddressSanitizer and UBSan, and runs each on a copy of its seed
# corpus (the committed corpora are never written to): the date argument fuzzer on fuzz/corpus,
# the line filter fuzzer on fuzz/filter-corpus.
#   fuzz/run.sh [BUILD_DIR] [libFuzzer options...]
# Default: build-fuzz, one minute each (-max_total_time=60). FUZZERS="date" or "filter" runs one.
# Examples:
#   fuzz/run.sh build-fuzz -runs=10000000
#   FUZZERS=filter fuzz/run.sh build-fuzz -max_total_time=600 -jobs=4 -workers=4
# Exits non-zero on a crash, a sanitizer report, a broken invariant or a timeout; the input that
# caused it is left in BUILD_DIR/fuzz-findings. The fuzzers run in BUILD_DIR, so that the logs of
# -jobs (fuzz-N.log) are left there too, not in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
root=$PWD
build=$(realpath -m "${1:-build-fuzz}")
shift || true
options=("$@")
((${#options[@]})) || options=(-max_total_time=60)
fuzzers=${FUZZERS:-date filter}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-$(clang_tool clang++)}" \
  -DTOLBRIX_SANITIZE=ON -DTOLBRIX_FUZZ=ON -DTOLBRIX_TESTS=OFF -DTOLBRIX_WERROR=ON >/dev/null

findings="$build/fuzz-findings"
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
targets=()
for fuzzer in $fuzzers; do
  case $fuzzer in
    date | filter) targets+=("tolbrix_${fuzzer}_fuzzer") ;;
    *) echo "unknown fuzzer $fuzzer" >&2; exit 2 ;;
  esac
done
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

# One fuzzer on its corpus, its output into its log.
fuzz() {
  local fuzzer=$1 seeds extra
  case $fuzzer in
    date) seeds=fuzz/corpus; extra=(-dict="$root/fuzz/tolbrix.dict" -max_len=256) ;;
    filter) seeds=fuzz/filter-corpus; extra=(-dict="$root/fuzz/tolbrix.dict" -max_len=4096) ;;
  esac
  local corpus="$build/fuzz-corpus-$fuzzer"
  mkdir -p "$corpus"
  cp -n "$seeds"/* "$corpus/"
  (cd "$build" && "./tolbrix_${fuzzer}_fuzzer" "${extra[@]}" -timeout=5 \
    -artifact_prefix="$findings/$fuzzer-" -print_final_stats=1 "${options[@]}" "$corpus") \
    >"$build/fuzz-$fuzzer.log" 2>&1
}

# A fuzzer runs on one core: with a core for each, they run at once, each for its whole time.
# Each log is shown once its fuzzer has ended, so that the two do not interleave.
statuses=()
if (($(nproc) >= ${#targets[@]})); then
  pids=()
  for fuzzer in $fuzzers; do fuzz "$fuzzer" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" && statuses+=(0) || statuses+=($?); done
else
  for fuzzer in $fuzzers; do fuzz "$fuzzer" && statuses+=(0) || statuses+=($?); done
fi
status=0
i=0
for fuzzer in $fuzzers; do
  echo "--- tolbrix_${fuzzer}_fuzzer"
  cat "$build/fuzz-$fuzzer.log"
  ((statuses[i] == 0)) || status=${statuses[i]}
  i=$((i + 1))
done
exit "$status"
