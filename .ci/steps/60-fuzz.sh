# Both fuzzers for one minute each, starting from the committed seed corpora. A crash, a sanitizer
# report, a broken invariant or a slow input fails the step; the input is kept under
# build-ci-fuzz/fuzz-findings.
# packages: cmake clang-16 libclang-rt-16-dev
set -euo pipefail
fuzz/run.sh build-ci-fuzz -max_total_time=60
