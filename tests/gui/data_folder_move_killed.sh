#!/usr/bin/env bash
# A data-folder move killed by the system in the middle of a file (a file
# size limit that only one large file of the data passes): the pointer is
# untouched and the copy is partial. The next start removes the partial
# copy, keeps the data folder byte for byte, and tells the person in the
# banner under the chrome bar.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
large="$data_root/cache/search-index/ZZ.v8.json"
mkdir -p "$(dirname "$large")" "$data_root/bibles"
cp "$work/bundle/content/bibles/bible.en.kjv.ormax" "$data_root/bibles/"
head -c $((16 << 20)) /dev/urandom >"$large"
cp "$large" "$work/large.copy"
moved="$work/moved data"
mkdir -p "$moved"
echo "mine" >"$moved/notes.txt"

# Every other file of the run stays far below 4 MiB.
(
  ulimit -f $((4 << 10))
  ulimit -c 0
  LUMENAR_TEST_MOVE_DATA_TO="$moved" exec "$app_program"
) >>"$work/app.log" 2>&1 &
first=$!
started+=("$first")
wait_for_exit "$first" 60
[ "$status" = $((128 + 25)) ] || fail "the moving program ended with status $status, not by SIGXFSZ"
[ -f "$data_root/datapath-move.json" ] || fail "no marker of the move"
[ "$(stat -c %s "$moved/cache/search-index/ZZ.v8.json")" = $((4 << 20)) ] || fail "the large file was not cut"
[ ! -e "$data_root/datapath.txt" ] || fail "the pointer was written"

start_app
app_window 30 >/dev/null
expect_label_starting "The move of the data folder to $moved was cut short. Its partial copy there was removed; your data is still in $data_root." \
  "the banner does not tell of the interrupted move" >/dev/null
left=$(cd "$moved" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./notes.txt " ] || fail "the target still holds: $left"
cmp -s "$large" "$work/large.copy" || fail "the data folder's large file changed"
[ -f "$data_root/bibles/bible.en.kjv.ormax" ] || fail "the data folder lost its edition"
[ ! -e "$data_root/datapath-move.json" ] || fail "the marker stayed"
[ ! -e "$data_root/datapath.txt" ] || fail "a pointer appeared"
shot data-folder-move-killed
echo "ok"
