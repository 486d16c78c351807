#!/usr/bin/env bash
# Moving the data folder relaunches the program: the first process ends with
# status 0, a new one opens its window on the new folder and is the single
# instance (a further start only activates it); the old folder keeps only
# the pointer file.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
moved="$work/moved data"
LUMENAR_TEST_MOVE_DATA_TO="$moved" start_app
first=$app
wait_for_relaunch "$first"
kill -0 "$second" 2>/dev/null || fail "the relaunched program is not running"
[ "$(readlink "/proc/$second/exe")" = "$work/bundle/lumenar" ] || fail "the window is not the program's"

[ "$(cat "$data_root/datapath.txt")" = "$moved" ] || fail "the pointer file holds '$(cat "$data_root/datapath.txt")'"
[ -f "$moved/bibles/bible.en.kjv.ormax" ] || fail "the editions were not moved"
left=$(cd "$data_root" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./datapath.txt " ] || fail "the old folder still holds: $left"

# The running program writes to the new folder: a moved window is saved there.
xdotool windowmove --sync "$win" 210 160
for _ in $(seq 1 40); do
  [ -f "$moved/conf/settings.json" ] && grep -q '"window.x": 210' "$moved/conf/settings.json" && break
  sleep 0.1
done
grep -q '"window.x": 210' "$moved/conf/settings.json" 2>/dev/null || fail "the new folder got no window frame"
left=$(cd "$data_root" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./datapath.txt " ] || fail "the old folder was written to: $left"

# It is the single instance: another start only activates it.
timeout 15 "$work/bundle/lumenar" >"$work/third.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "a further start ended with status $status"
kill -0 "$second" 2>/dev/null || fail "the relaunched program ended"
running=0
for p in $(pgrep -x lumenar); do
  [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$work/bundle/lumenar" ] && running=$((running + 1))
done
[ "$running" -eq 1 ] || fail "$running programs of this bundle run"
[ "$(xdotool search --onlyvisible --name "^$app_title_pattern\$" | wc -l)" -eq 1 ] || fail "not exactly one window"
echo "ok"
