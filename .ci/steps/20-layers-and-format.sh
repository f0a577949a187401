# The include graph points one way, and every source is formatted as .clang-format says.
# packages: clang-format
set -euo pipefail
.ci/check-layers
mapfile -t sources < <(find src fuzz -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} files as formatted"
