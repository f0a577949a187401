# The web page, as the README's "In a web browser" section builds it: the core's and the frame's
# tests under node, then the page in Debian's headless chromium from disk, against the bytes of a
# Linux build; the page within its size. npm comes with Debian's npm package, or with a nodejs
# that provides it (as NodeSource's does, which conflicts with the package).
# packages: cmake g++ emscripten chromium nodejs
set -euo pipefail
source .ci/lib.sh
command -v npm >/dev/null || { echo "npm is missing: apt-get install npm" >&2; exit 1; }
# The Linux bytes come from the Release build that is packaged.
build_package
linux=build-ci-package
web=build-ci-web
emcmake cmake -S . -B "$web" -DTOLBRIX_WERROR=ON >/dev/null
cmake --build "$web" -j "$(nproc)"
ctest --test-dir "$web" --output-on-failure -j "$(nproc)"

page=$web/tolbrix.html
size=$(wc -c <"$page")
gzipped=$(gzip -9c "$page" | wc -c)
echo "tolbrix.html: $size bytes, $gzipped gzipped"
check "tolbrix.html at most 160 KiB" test "$size" -le $((160 * 1024))
check "tolbrix.html at most 64 KiB gzipped" test "$gzipped" -le $((64 * 1024))

# playwright-core drives the system's chromium; it never downloads a browser of its own.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
node web/browser_test.mjs "$web" "$linux/tolbrix"
((failures == 0))
