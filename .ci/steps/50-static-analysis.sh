# clang-tidy with the committed .clang-tidy over every source (tests and the fuzzer included),
# then cppcheck over the program, its test support and the fuzzer. Any finding fails the step.
# packages: cmake libgtest-dev clang-16 libclang-rt-16-dev clang-tidy-16 cppcheck
set -euo pipefail
source .ci/lib.sh
jobs=$(nproc)

echo "--- clang-tidy"
clang=$(clang_tool clang++)
tidy=$(clang_tool clang-tidy)
run_tidy=$(clang_tool run-clang-tidy)
# Configured only, for compile_commands.json; the fuzzer needs the sanitizer options to be listed.
cmake -S . -B build-ci-tidy -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DTOLBRIX_SANITIZE=ON -DTOLBRIX_FUZZ=ON >/dev/null
"$run_tidy" -clang-tidy-binary "$tidy" -p build-ci-tidy -quiet -j "$jobs" \
  "$PWD/(src|fuzz)/"

echo "--- cppcheck"
# The tests are left out: cppcheck does not see the members of GoogleTest parameter records used.
mapfile -t sources < <(find src fuzz -name '*.cpp' ! -name '*_test.cpp' | sort)
cppcheck --std=c++20 --language=c++ -I src --library=posix \
  --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 -q -j "$jobs" \
  --suppress=missingIncludeSystem --suppress=useStlAlgorithm \
  --template='{file}:{line}: {severity}: {message} [{id}]' "${sources[@]}"
echo "cppcheck: ${#sources[@]} files, no findings"
