# The README's test command, warnings as errors; and every test's name says what it checks. The
# Unicode data lets the test of the hidden characters' table check it against every code point.
# packages: cmake g++ libgtest-dev libasound2 strace unicode-data
set -euo pipefail
source .ci/lib.sh
build_tests
run_tests build-ci
check_test_names build-ci
((failures == 0))
