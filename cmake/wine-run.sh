#!/bin/sh
# Runs a Windows program under Wine: CMake's emulator for the Windows build.
#
#   cmake/wine-run.sh PREFIX program.exe [arguments...]
#
# PREFIX is a Wine prefix of the build's own (wine-prefix.sh).
#
# Wine 8 now and then fails a run in one of two ways, each known here by its signature:
# - its loader fails an assertion of ld.so as it exits (dl-fini.c:87), after the program has
#   ended well;
# - the process dies before the program starts: status 1 and nothing at all on standard output
#   (sometimes "wine client error:0: recvmsg: Connection reset by peer" on standard error), about
#   one start in seven thousand in full test runs at -j 8, with a keeper (wine-keeper.sh) or
#   without. A GoogleTest binary always prints, and tolbrix never exits 1.
# Such a run is run again, up to three times in all, and logged in PREFIX.reruns; but only when
# standard input is a device such as /dev/null, which a second run reads as the first did (not a
# file, a pipe or a terminal).
set -eu
. "$(dirname "$0")/wine-prefix.sh"
shift
if [ -t 0 ] || ! [ -c /dev/stdin ]; then
  exec "$wine" "$@"
fi
out=$(mktemp "$WINEPREFIX.out.XXXXXX")
err=$(mktemp "$WINEPREFIX.err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -ne 0 ] && grep -q 'Inconsistency detected by ld.so: dl-fini.c' "$err"; then
    seen="ld.so's dl-fini.c assertion"
  elif [ "$status" -eq 1 ] && ! [ -s "$out" ]; then
    seen="status 1 and no output"
  else
    break
  fi
  [ "$attempt" -lt 3 ] || break
  echo "$(date '+%F %T') run $attempt of $*: $seen; stderr: $(head -n 1 "$err")" \
    >>"$WINEPREFIX.reruns"
  attempt=$((attempt + 1))
done
cat "$out"
cat "$err" >&2
exit "$status"
