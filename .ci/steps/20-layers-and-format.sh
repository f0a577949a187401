# The layers point one way in the Linux and the Windows builds: configuring each refuses a wrong
# link (cmake/layers.cmake), .ci/check-includes judges what every object opens, and
# .ci/layers-test shows each rule refusing a breach of it. Every source is formatted as
# .clang-format says, by the clang-format of clang 16.
# packages: clang-format-16 cmake make g++ libgtest-dev g++-mingw-w64-x86-64-posix googletest python3 git
set -euo pipefail
cmake -S . -B build-ci-layers -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake -S . -B build-ci-layers-win --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
.ci/check-includes build-ci-layers build-ci-layers-win
.ci/layers-test
mapfile -t sources < <(find src fuzz -name '*.cpp' -o -name '*.h' | sort)
clang-format-16 --dry-run -Werror "${sources[@]}"
echo "clang-format-16: ${#sources[@]} files as formatted"
