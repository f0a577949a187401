#!/bin/sh
# Runs a Windows program under Wine: CMake's emulator for the Windows build.
#
#   cmake/wine-run.sh PREFIX program.exe [arguments...]
#
# PREFIX is a Wine prefix of the build's own, made on first use (about 4 s and 700 MB). The first
# run starts a wineserver that stays (ending itself 30 s after its last client) and Wine's
# services, with their output on /dev/null: whoever starts them hands them its standard error
# otherwise, and ctest would wait for that pipe to close, 2.5 s a run. Wine's sound drivers are
# off, so that the tests do not depend on the machine's sound.
#
# Wine 8's loader now and then fails an assertion of ld.so as it exits (dl-fini.c:87), after the
# program has ended well; such a run is run again, up to three times in all, but only when
# standard input is a device such as /dev/null, which a second run reads as the first did (not a
# file, a pipe or a terminal).
set -eu
# Wine takes an absolute prefix only.
mkdir -p "$1"
WINEPREFIX=$(cd "$1" && pwd)
shift
export WINEPREFIX WINEDEBUG=-all
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv=d;mscoree,mshtml=d"
# The loader itself: /usr/bin/wine is a script that asks for a 32-bit Wine besides.
wine=${WINE:-/usr/lib/wine/wine64}
exec 9>"$WINEPREFIX.lock"
flock 9
# 0 when this started the server, 2 when one was running already.
if wineserver -p30 </dev/null >/dev/null 2>&1 9>&-; then
  "$wine" wineboot </dev/null >/dev/null 2>&1 9>&-
fi
exec 9>&-
if [ -t 0 ] || ! [ -c /dev/stdin ]; then
  exec "$wine" "$@"
fi
out=$(mktemp "$WINEPREFIX.out.XXXXXX")
err=$(mktemp "$WINEPREFIX.err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  [ "$status" -ne 0 ] && grep -q 'Inconsistency detected by ld.so: dl-fini.c' "$err" || break
done
cat "$out"
cat "$err" >&2
exit "$status"
