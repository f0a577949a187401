# The date argument fuzzer for one minute, starting from the committed seed corpus. A crash, a
# sanitizer report, a broken invariant or a slow input fails the step; the input is kept under
# build-ci-fuzz/fuzz-findings.
set -euo pipefail
fuzz/run.sh build-ci-fuzz -max_total_time=60
