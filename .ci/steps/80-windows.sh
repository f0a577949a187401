# The Windows build, cross-built with mingw-w64 and tested under Wine, as the README's
# "Windows" section gives it: every test passes; tolbrix.exe is hardened as a Windows program is,
# with a stack protector of its own, and imports KERNEL32 and msvcrt alone (no winmm: it is loaded
# only for a tone; no ADVAPI32: the canary is seeded from KERNEL32); the zip holds it, the README
# for Windows users and the licence, both with CR LF ends; and it answers a large random file
# exactly as the Linux build does.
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
run_tests "$build" || status=$?
if [[ -s $reruns ]]; then
  echo "--- runs that Wine failed by a known signature, run again by cmake/wine-run.sh:"
  cat "$reruns"
fi
((status == 0))
check_test_names "$build"
cmake -DDIR="$build" -P .ci/wine-fixture.cmake || failures=$((failures + 1))

# Whether every line of FILE ends in CR LF, the last one too, and no CR stands anywhere else.
ends_in_cr_lf() {
  [[ -s $1 && $(tail -c 1 "$1" | od -An -tx1) == " 0a" ]] &&
    ! grep -qv $'\r$' "$1" && (($(tr -cd '\r' <"$1" | wc -c) == $(wc -l <"$1")))
}

exe=$build/tolbrix.exe
headers=$build/tolbrix.exe.headers
x86_64-w64-mingw32-objdump -p "$exe" >"$headers"
mapfile -t imports < <(sed -n 's/^[[:space:]]*DLL Name: //p' "$headers" | sort -f)
echo "imports: ${imports[*]}"
check "imports exactly KERNEL32 and msvcrt (no ADVAPI32)" \
  test "${imports[*],,}" = "kernel32.dll msvcrt.dll"
check "does not import winmm" bash -c "! grep -qi 'DLL Name: winmm' '$headers'"
check "relocatable anywhere (DYNAMIC_BASE)" grep -qE '^[[:space:]]+DYNAMIC_BASE$' "$headers"
check "data not executable (NX_COMPAT)" grep -qE '^[[:space:]]+NX_COMPAT$' "$headers"
check "64-bit address space randomised (HIGH_ENTROPY_VA)" \
  grep -qE '^[[:space:]]+HIGH_ENTROPY_VA$' "$headers"
check "a console program" grep -qE '^Subsystem[[:space:]]+00000003' "$headers"
symbols=$build/tolbrix.exe.symbols
x86_64-w64-mingw32-nm "$exe" >"$symbols"
x86_64-w64-mingw32-objdump -d "$exe" >"$build/tolbrix.exe.code"
check "stack protector: protected functions call __stack_chk_fail" \
  grep -qE 'call +[0-9a-f]+ <__stack_chk_fail>' "$build/tolbrix.exe.code"
# libssp's guard, failure and seeding are one object, which alone defines __stack_chk_fail_local.
check "stack protector: the guard and failure are the program's own, not libssp's" \
  bash -c "grep -qE ' T __stack_chk_fail$' '$symbols' && ! grep -q __stack_chk_fail_local '$symbols'"
check "stack protector: the failure ends the process by fail-fast (int 0x29)" \
  grep -qE 'int +\$0x29' "$build/tolbrix.exe.code"
# The seeding is the first TLS callback, the slot right after __xl_a: the loader calls it before
# the entry point, so before the C runtime's start-up and every constructor.
xl_a=$(awk '$3 == "__xl_a" {print $1}' "$symbols")
seeding=$(awk '$3 == "tolbrix_stack_guard_seeding" {print $1}' "$symbols")
check "stack protector: the canary's seeding is the first TLS callback" \
  test -n "$xl_a" -a -n "$seeding" -a "$((16#${seeding:-0} - 16#${xl_a:-0}))" = 8
# Tests of a program built as tolbrix.exe is, with the same guard, under Wine.
check "stack protector: an overrun in a protected function ends the process with 0xC0000409" \
  ctest --test-dir "$build" -R '^Copies/StackGuardCopyTest\.' --no-tests=error
check "stack protector: one canary, seeded before start-up, another in every run" \
  ctest --test-dir "$build" -R '^StackGuardTest\.' --no-tests=error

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
for file in tolbrix.exe README.txt LICENSE; do
  check "the zip holds $file" grep -qx "tolbrix-$version-win64/$file" "$build/zip-contents.txt"
done
unpacked=$build/zip-unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "../$(basename "$zip")")
for file in README.txt LICENSE; do
  check "$file's lines end in CR LF" ends_in_cr_lf "$unpacked/tolbrix-$version-win64/$file"
done
# Reproducible: built again in another folder (without the tests, which are no part of it and
# change nothing of the program), tolbrix.exe and the zip are the same bytes.
again=build-ci-windows-again
cmake -S . -B "$again" --toolchain cmake/mingw-w64-x86_64.cmake -DTOLBRIX_TESTS=OFF \
  -DTOLBRIX_WERROR=ON >/dev/null
cmake --build "$again" --target package -j "$(nproc)" >/dev/null
check "tolbrix.exe is the same bytes when built again" cmp "$exe" "$again/tolbrix.exe"
check "the zip is the same bytes when built again" cmp "$zip" "$again/$(basename "$zip")"
((failures == 0))
