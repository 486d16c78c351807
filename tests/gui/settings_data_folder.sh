#!/usr/bin/env bash
# The data-folder section of the General page: "Choose folder…" (the chooser
# replaced by the test hook) with a new empty folder asks whether to move;
# "Move data" copies the data there, points the pointer file at it and
# starts the program again on it.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
moved="$work/new data"
mkdir -p "$moved"
export LUMENAR_TEST_DATA_FOLDER_CHOICE="$moved"
start_settings General
first=$app
# The section is at the foot of the page.
reveal "push button" "Choose folder…"
click_node "push button" "Choose folder…"
click_node "push button" "Move data"
unset LUMENAR_TEST_DATA_FOLDER_CHOICE
wait_for_relaunch "$first"
[ "$(cat "$data_root/datapath.txt")" = "$moved" ] || fail "the pointer file holds '$(cat "$data_root/datapath.txt")'"
[ -f "$moved/conf/settings.json" ] || fail "the preferences were not moved"
[ -f "$moved/bibles/bible.en.kjv.ormax" ] || fail "the editions were not moved"
echo "ok"
