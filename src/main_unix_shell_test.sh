#!/bin/sh
# tolbrix.exe under Wine, its standard streams redirected by a Unix shell onto the file it reads:
# Wine hands it descriptors that GetFileInformationByHandle knows nothing of, and the filter must
# still refuse to read its own answers back (status 2, the file as it was), as SameFileTest
# checks for redirections that Windows made.
#
#   main_unix_shell_test.sh WINE_RUN PREFIX TOLBRIX_EXE CASE
#
# CASE is Appended (-f F >>F), StandardInputAppended (-f - <F >>F) or ReadAndWritten (-f F 1<>F).
# TOLBRIX_BINARY, when set, names the program instead, as for the other tests of the binary.
set -eu
# Absolute: the runs below start in a folder of their own.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
mkdir -p "$2"
run=$(absolute "$1") prefix=$(absolute "$2") exe=$(absolute "${TOLBRIX_BINARY:-$3}") case=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf '12/25/1990\n13/01/1990\n' >"$folder/before"
cp "$folder/before" "$folder/F"
# The server started here, outside the limit below.
"$run" "$prefix" "$exe" --version </dev/null >/dev/null
# Standard input a file, not a device: wine-run.sh keeps standard output for itself otherwise.
case $case in
  Appended) command='"$0" "$1" "$2" -f F <before >>F' name=F ;;
  StandardInputAppended) command='"$0" "$1" "$2" -f - <F >>F' name=- ;;
  ReadAndWritten) command='"$0" "$1" "$2" -f F <before 1<>F' name=F ;;
  *) echo "no such case: $case" >&2; exit 2 ;;
esac
status=0
# A program that reads its own answers fills the disk: a few KiB and a few seconds end it.
(cd "$folder" && ulimit -f 64 && timeout 20 sh -c "$command" "$run" "$prefix" "$exe" 2>err) ||
  status=$?
failed=0
[ "$status" -eq 2 ] || { echo "exit status $status, not 2" >&2; failed=1; }
expected="tolbrix: $name: input file is output file"
[ "$(cat "$folder/err")" = "$expected" ] ||
  { echo "standard error: '$(cat "$folder/err")', not '$expected'" >&2; failed=1; }
cmp -s "$folder/before" "$folder/F" ||
  { echo "the file changed: $(wc -c <"$folder/F") bytes" >&2; failed=1; }
[ "$failed" -eq 0 ] && echo "refused, the file unchanged"
exit "$failed"
