# The Release binary that is packaged is hardened as the system's own tools are, and carries no
# exception runtime (which would cost start-up time): each property read off the binary itself,
# and the flags off every compile command.
# packages: binutils cmake g++
set -euo pipefail
source .ci/lib.sh
build=build-ci-package
build_package
binary=$build/tolbrix
check "position-independent executable (ELF type DYN)" \
  grep -q 'Type:.*DYN' <(readelf -h "$binary")
check "PIE flag" grep -q 'FLAGS_1.*PIE' <(readelf -d "$binary")
check "GNU_RELRO segment" grep -q GNU_RELRO <(readelf -lW "$binary")
# Bound at load, not on whatever stack is left when a symbol is first called: with GNU_RELRO,
# full RELRO.
check "every symbol bound at load (FLAGS BIND_NOW)" grep -q '(FLAGS).*BIND_NOW' <(readelf -d "$binary")
check "every symbol bound at load (FLAGS_1 NOW)" grep -qE '\(FLAGS_1\).* NOW( |$)' <(readelf -d "$binary")
check "packed relative relocations (DT_RELR)" grep -q '(RELR)' <(readelf -d "$binary")
check "stack protector (__stack_chk_fail)" grep -q __stack_chk_fail <(nm -D "$binary")
check "no exception runtime" bash -c "! nm '$binary' | grep -qE '__cxa_allocate_exception|__cxa_throw'"
commands=$build/compile_commands.json
total=$(grep -c '"command"' "$commands")
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE=2 '-fPI[CE]' -fno-exceptions -fno-rtti; do
  with=$(grep '"command"' "$commands" | grep -cE -- "$flag" || true)
  check "$flag in all $total compile commands ($with)" test "$with" -eq "$total"
done
((failures == 0))
