# The Windows build, cross-built with mingw-w64 and tested under Wine, as the README's "On
# Windows" section gives it: every test passes; tolbrix.exe is hardened as a Windows program is
# and imports Windows' own DLLs alone (no winmm: it is loaded only for a tone); the zip holds it,
# the README and the licence; and it answers a large random file exactly as the Linux build does.
# packages: cmake g++ g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64
set -euo pipefail
source .ci/lib.sh
build=build-ci-windows
cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake -DTOLBRIX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# A test that fails, fails. cmake/wine-run.sh runs again only a run that Wine failed by a known
# signature, and says so; its own test shows which runs those are.
.ci/wine-run-test
reruns=$build/wineprefix.reruns
rm -f "$reruns"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
if [[ -s $reruns ]]; then
  echo "--- runs that Wine failed by a known signature, run again by cmake/wine-run.sh:"
  cat "$reruns"
fi
((status == 0))
check_test_names "$build"
cmake -DDIR="$build" -P .ci/wine-fixture.cmake || failures=$((failures + 1))

exe=$build/tolbrix.exe
headers=$build/tolbrix.exe.headers
x86_64-w64-mingw32-objdump -p "$exe" >"$headers"
mapfile -t imports < <(sed -n 's/^[[:space:]]*DLL Name: //p' "$headers")
echo "imports: ${imports[*]}"
check "imports only Windows' own DLLs" \
  bash -c "! sed -n 's/^[[:space:]]*DLL Name: //p' '$headers' | grep -viE '^(KERNEL32|msvcrt|ADVAPI32)\.dll$'"
check "does not import winmm" bash -c "! grep -qi 'DLL Name: winmm' '$headers'"
check "relocatable anywhere (DYNAMIC_BASE)" grep -qE '^[[:space:]]+DYNAMIC_BASE$' "$headers"
check "data not executable (NX_COMPAT)" grep -qE '^[[:space:]]+NX_COMPAT$' "$headers"
check "64-bit address space randomised (HIGH_ENTROPY_VA)" \
  grep -qE '^[[:space:]]+HIGH_ENTROPY_VA$' "$headers"
check "a console program" grep -qE '^Subsystem[[:space:]]+00000003' "$headers"
check "stack protector (__stack_chk_fail)" \
  bash -c "x86_64-w64-mingw32-nm '$exe' | grep -q __stack_chk_fail"

echo "--- the answers of the Linux build"
build_package
dates=$build/random-dates.txt
.ci/random-dates 200000 7 >"$dates"
wine=(cmake/wine-run.sh "$build/wineprefix")
build-ci-package/tolbrix -f "$dates" >"$build/linux-answers.txt"
check "a file's 200,000 answers, byte for byte" \
  cmp "$build/linux-answers.txt" <("${wine[@]}" "$exe" -f "$dates")
check "the same through a pipe" cmp "$build/linux-answers.txt" <(cat "$dates" | "${wine[@]}" "$exe" -f -)

echo "--- package"
cmake --build "$build" --target package
version=$(sed -n 's/^project(tolbrix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$build/tolbrix-$version-win64.zip
cmake -E tar tf "$zip" | tee "$build/zip-contents.txt"
for file in tolbrix.exe README.md LICENSE; do
  check "the zip holds $file" grep -qx "tolbrix-$version-win64/$file" "$build/zip-contents.txt"
done
((failures == 0))
