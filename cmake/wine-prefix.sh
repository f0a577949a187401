# Sourced by wine-run.sh and wine-keeper.sh, with the Wine prefix as $1: Wine's environment for
# that prefix, which is made on first use (about 4 s and 700 MB), and its wineserver started if
# none is running. The server stays, ending itself 30 s after its last client; it and Wine's
# services get /dev/null for their output: whoever starts them hands them its standard error
# otherwise, and ctest would wait for that pipe to close, 2.5 s a run. Wine's sound drivers are
# off, so that the tests do not depend on the machine's sound.
# Wine takes an absolute prefix only.
mkdir -p "$1"
WINEPREFIX=$(cd "$1" && pwd)
export WINEPREFIX WINEDEBUG=-all
export WINEDLLOVERRIDES="winealsa.drv,winepulse.drv=d;mscoree,mshtml=d"
# The loader itself: /usr/bin/wine is a script that asks for a 32-bit Wine besides.
wine=${WINE:-/usr/lib/wine/wine64}
exec 9>"$WINEPREFIX.lock"
flock 9
# 0 when this started the server, 2 when one was running already.
if "${WINESERVER:-wineserver}" -p30 </dev/null >/dev/null 2>&1 9>&-; then
  "$wine" wineboot </dev/null >/dev/null 2>&1 9>&-
fi
exec 9>&-
