# The README's test command, warnings as errors; and every test's name says what it checks.
# packages: cmake g++ libgtest-dev libasound2 strace
set -euo pipefail
source .ci/lib.sh
build_tests
run_tests build-ci
check_test_names build-ci
((failures == 0))
