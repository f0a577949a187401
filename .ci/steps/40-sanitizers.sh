# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (no recovery: the
# first report fails the test), once built with gcc and once with clang, warnings as errors.
# packages: cmake g++ libgtest-dev libasound2 clang-16 libclang-rt-16-dev
set -euo pipefail
source .ci/lib.sh
clang=$(clang_tool clang++)
# The tests' ASAN_OPTIONS come with them from the sanitizer build (CMakeLists.txt).
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for compiler in g++ "$clang"; do
  build=build-ci-sanitize-$(basename "$compiler")
  echo "--- $compiler"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
    -DTOLBRIX_SANITIZE=ON -DTOLBRIX_WERROR=ON "${line_tables_only[@]}"
  cmake --build "$build" -j "$(nproc)"
  run_tests "$build" --timeout 300
done
