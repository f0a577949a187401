# The include graph and the links point one way in the Linux and the Windows builds, as their
# compilers and linkers see them (and the check that says so fails where they do not), and every
# source is formatted as .clang-format says, by the clang-format of clang 16.
# packages: clang-format-16 cmake make g++ libgtest-dev g++-mingw-w64-x86-64-posix googletest python3 git
set -euo pipefail
.ci/check-layers
.ci/check-layers-test
mapfile -t sources < <(find src fuzz -name '*.cpp' -o -name '*.h' | sort)
clang-format-16 --dry-run -Werror "${sources[@]}"
echo "clang-format-16: ${#sources[@]} files as formatted"
