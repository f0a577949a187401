# The whole test suite on a Debug build, which has no optimisation and bigger stack frames, warnings
# as errors.
# packages: cmake g++ libgtest-dev libasound2 strace
set -euo pipefail
source .ci/lib.sh
build_configuration build-ci-debug -DCMAKE_BUILD_TYPE=Debug -DTOLBRIX_WERROR=ON \
  "${line_tables_only[@]}"
run_tests build-ci-debug
