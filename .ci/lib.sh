# What the steps share: each builds the configurations it uses, so that any step runs alone; a
# configuration another step has built already is only brought up to date.

# Configures DIR from the repository with the given cmake options, then builds it.
build_configuration() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# The path of clang's tool NAME (clang++, clang-tidy, llvm-symbolizer ...): clang 16's, or else
# the default version's.
clang_tool() {
  command -v "$1-16" || command -v "$1"
}

# For a CI build whose debug information serves only reports (a sanitizer's, a failed test's
# backtrace): line tables alone, which give every frame its file and line, compile a fifth to a
# third faster than full -g. The optimisation of each build type stays as it is.
line_tables_only=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG=-g1)

# Runs the tests of the build DIR, as many at once as there are cores; further arguments go to
# ctest (-L binary, --timeout 300 ...).
run_tests() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@"
}

# The README's build with warnings as errors, tests included.
build_tests() {
  build_configuration build-ci -DTOLBRIX_WERROR=ON
}

# The Release build that is installed and packaged, without tests.
build_package() {
  build_configuration build-ci-package -DCMAKE_BUILD_TYPE=Release -DTOLBRIX_TESTS=OFF \
    -DTOLBRIX_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
}

# Runs a check, which is a command, and says "ok" or "FAIL" with what it checks; `failures`
# counts the failed ones.
failures=0
check() {
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    echo "ok   $what"
  else
    echo "FAIL $what" >&2
    failures=$((failures + 1))
  fi
}

# Checks that no test name in the build DIR shows its parameter as GoogleTest prints a value it
# has no printer for ("24-byte object <1F-1F ...>"): memory, not what the test checks.
check_test_names() {
  local unnamed
  unnamed=$(ctest --test-dir "$1" -N | grep -e '-byte object' || true)
  if [[ -z $unnamed ]]; then
    echo "ok   every test name says what it checks"
  else
    echo "FAIL test names that print their parameter as bytes:" >&2
    echo "$unnamed" >&2
    failures=$((failures + 1))
  fi
}
