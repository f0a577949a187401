# The README's test command, warnings as errors.
# packages: cmake g++ libgtest-dev libasound2
set -euo pipefail
cmake -S . -B build-ci -DTOLBRIX_WERROR=ON
cmake --build build-ci -j "$(nproc)"
ctest --test-dir build-ci --output-on-failure -j "$(nproc)"
