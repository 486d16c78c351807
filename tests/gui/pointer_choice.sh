#!/usr/bin/env bash
# A pointer file naming a folder whose parent is missing shows the choice
# screen in the window. "Use standard folder for this session" opens the
# workspace on the standard folder and leaves the pointer as it was; the next
# start asks again, and "Quit" ends the program with status 0.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"

make_app_bundle "$program"
mkdir -p "$data_root"
echo "~/gone/data" >"$data_root/datapath.txt"

start_app
win=$(app_window 15)
screenshot choice
# The filled button at the bottom left; no chrome bar at the top.
box=$(bbox choice 0 600 280 720 green) || fail "no filled button on the choice screen"
read -r bx0 by0 bx1 by1 <<<"$box"
near choice 640 20 "194 200 192" 6 && fail "the workspace shows instead of the choice screen"
[ -d "$HOME/gone" ] && fail "the missing folder was created"
xdotool mousemove --sync $(((bx0 + bx1) / 2)) $(((by0 + by1) / 2)) click 1
for _ in $(seq 1 50); do
  screenshot session
  near session 640 20 "194 200 192" 6 >/dev/null && break
done
near session 640 20 "194 200 192" 6 || fail "the workspace did not open on the standard folder"
[ "$(cat "$data_root/datapath.txt")" = "~/gone/data" ] || fail "datapath.txt was changed"
[ -d "$data_root/bibles" ] && [ -d "$data_root/conf" ] || fail "the standard folder was not prepared"
kill "$app"
wait "$app" 2>/dev/null

start_app
win=$(app_window 15)
screenshot again
box=$(bbox again 0 600 280 720 green) || fail "the choice screen did not come back"
read -r bx0 by0 bx1 by1 <<<"$box"
# "Quit" is the text button right after the filled one.
box=$(bbox again $((bx1 + 2)) "$by0" $((bx1 + 200)) $((by1 + 1)) green) || fail "no Quit button"
read -r qx0 qy0 qx1 qy1 <<<"$box"
xdotool mousemove --sync $(((qx0 + qx1) / 2)) $(((qy0 + qy1) / 2)) click 1
wait_for_exit "$app" 10
[ "$status" = 0 ] || fail "Quit ended the program with status $status"
echo "ok"
