#!/usr/bin/env bash
# Without a usable application library the program says why on stderr and in
# a message window, and ends with status 1 once the message is closed.
set -u
program="$1"
library="$2"  # "none": no lib/libapp.so at all
expected="$3"
. "$(dirname "$0")/lib/gui.sh"

[ "$library" = none ] && library=""
make_bundle "$program" "$library"
"$work/bundle/lumenar" 2>"$work/stderr.log" >/dev/null &
pid=$!
started+=("$pid")

win=$(find_windows Lumenar 15 | head -n 1) || fail "no message window appeared"
grep -qF "$expected" "$work/stderr.log" || fail "stderr does not say: $expected"
grep -qF "lumenar: " "$work/stderr.log" || fail "stderr has no lumenar: line"

keys Escape
wait_for_exit "$pid" 10
[ "$status" = 1 ] || fail "ended with status $status, not 1"
echo "ok"
