#!/usr/bin/env bash
# Builds the date argument fuzzer with clang, AddressSanitizer and UBSan, and runs it on a copy of
# the seed corpus (the committed corpus is never written to).
#   fuzz/run.sh [BUILD_DIR] [libFuzzer options...]
# Default: build-fuzz, one minute (-max_total_time=60). Examples:
#   fuzz/run.sh build-fuzz -runs=10000000
#   fuzz/run.sh build-fuzz -max_total_time=600 -jobs=4 -workers=4
# Exits non-zero on a crash, a sanitizer report, a broken invariant or a timeout; the input that
# caused it is left in BUILD_DIR/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
shift || true
options=("$@")
((${#options[@]})) || options=(-max_total_time=60)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++-16}" \
  -DTOLBRIX_SANITIZE=ON -DTOLBRIX_FUZZ=ON -DTOLBRIX_TESTS=OFF -DTOLBRIX_WERROR=ON >/dev/null
cmake --build "$build" --target tolbrix_date_fuzzer -j "$(nproc)"

corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$corpus" "$findings"
cp -n fuzz/corpus/* "$corpus/"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
"$build/tolbrix_date_fuzzer" -dict=fuzz/tolbrix.dict -max_len=256 -timeout=5 \
  -artifact_prefix="$findings/" -print_final_stats=1 "${options[@]}" "$corpus"
