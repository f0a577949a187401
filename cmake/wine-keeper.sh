#!/bin/sh
# Keeps one Wine process alive in a Wine prefix for a whole test run: the setup and the cleanup of
# the ctest fixture that every Windows test requires.
#
#   cmake/wine-keeper.sh start PREFIX keeper.exe
#   cmake/wine-keeper.sh stop PREFIX
#
# Wine 8 now and then fails to start a process. With a keeper, no test's own start of tolbrix.exe
# failed in 109 full test runs at -j 8 (4 did without); the starts that die before main came as
# often with it as without, and wine-run.sh runs those again.
#
# start runs keeper.exe in the background, waits until it says "ready" and notes its process id
# with its start time in PREFIX.keeper, so that stop ends that very process and no other that has
# come to have the same id. stop fails when the keeper is gone before it: the run then had
# nothing keeping the prefix alive. `ctest --repeat` runs both again: a start ends the keeper it
# finds only once its own is ready, so the prefix is never without one while tests run, and a stop
# after a stop passes.
set -eu
action=$1
shift
. "$(dirname "$0")/wine-prefix.sh"
shift
pidfile=$WINEPREFIX.keeper
log=$WINEPREFIX.keeper.out

# The start time of process $1, in clock ticks since boot; empty when it has ended (a zombie too:
# the keeper's parent is gone, and whoever inherits it may reap it late).
started() {
  fields=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 0
  # shellcheck disable=SC2086 # split into the fields after the name
  set -- $fields
  [ "$1" = Z ] || echo "${20}"
}

# The keeper noted in the pid file, if that very process is still running: its id, or nothing.
noted_keeper() {
  [ -f "$pidfile" ] || return 0
  read -r pid start <"$pidfile"
  if [ -n "$pid" ] && [ "$(started "$pid")" = "$start" ]; then echo "$pid"; fi
}

# Ends process $1 and waits, up to 10 s, until it has gone.
end() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do
    [ -n "$(started "$1")" ] || return 0
    sleep 0.1
  done
  echo "wine-keeper: process $1 did not end" >&2
  return 1
}

case $action in
  start)
    # One left behind by a run that never reached its cleanup, or the one of this run when
    # ctest repeats the start: it is ended once the new one is ready.
    old=$(noted_keeper)
    "$wine" "$@" </dev/null >"$log" 2>&1 &
    pid=$!
    echo "$pid $(started "$pid")" >"$pidfile"
    for _ in $(seq 600); do
      if grep -q '^ready' "$log"; then
        [ -z "$old" ] || end "$old"
        echo "wine-keeper: process $pid keeps $WINEPREFIX alive"
        exit 0
      fi
      [ -n "$(started "$pid")" ] || break
      sleep 0.1
    done
    if [ -n "$(started "$pid")" ]; then
      echo "wine-keeper: $* did not say it was ready within 60 s; it wrote:" >&2
      [ -z "$old" ] || end "$old" || true
      end "$pid" || true
    else
      status=0
      wait "$pid" || status=$?
      echo "wine-keeper: $* ended with status $status before it was ready; it wrote:" >&2
    fi
    cat "$log" >&2
    exit 1
    ;;
  stop)
    if ! [ -f "$pidfile" ]; then
      echo "wine-keeper: no keeper was started in $WINEPREFIX" >&2
      exit 1
    fi
    if [ "$(cat "$pidfile")" = stopped ]; then
      echo "wine-keeper: the keeper of $WINEPREFIX was ended by the stop before this one"
      exit 0
    fi
    pid=$(noted_keeper)
    if [ -z "$pid" ]; then
      echo "wine-keeper: the keeper of $WINEPREFIX had ended before the run did; it wrote:" >&2
      cat "$log" >&2
      exit 1
    fi
    end "$pid"
    echo stopped >"$pidfile"
    rm -f "$log"
    echo "wine-keeper: process $pid ended"
    ;;
  *)
    echo "usage: wine-keeper.sh start PREFIX keeper.exe | stop PREFIX" >&2
    exit 2
    ;;
esac
