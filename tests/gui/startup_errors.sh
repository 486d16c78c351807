#!/usr/bin/env bash
# A data root that cannot be had shows the error screen in the window, and
# says why on the terminal; the program keeps running until the window is
# closed. $2: "no-home" (HOME is not set) or "bibles-is-a-file" (the layout
# folders cannot be made).
set -u
program="$1"
case_name="$2"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"

make_app_bundle "$program"
case "$case_name" in
  no-home)
    expected="HOME is not set."
    env -u HOME "$work/bundle/lumenar" >>"$work/app.log" 2>&1 &
    app=$!
    started+=("$app")
    ;;
  bibles-is-a-file)
    expected="Lumenar cannot start: filesystem error"
    mkdir -p "$data_root"
    touch "$data_root/bibles"
    start_app
    ;;
esac
win=$(app_window 15)
screenshot error
near error 640 400 "247 244 238" 6 || fail "the error screen is not drawn"
bbox error 0 0 600 120 dark >/dev/null || fail "the error screen shows no text"
bbox error 0 600 400 720 green >/dev/null && fail "the error screen has a button"
grep -qF "$expected" "$work/app.log" || fail "the terminal was not told: $expected"
sleep 1
kill -0 "$app" 2>/dev/null || fail "the program ended by itself"
echo "ok"
