#!/usr/bin/env bash
# A first start of the bundle with a new home: the data root is made with
# its folders and the factory documents, and one 1280 x 720 window titled
# "Search — Lumenar" (its first tab) opens. A second start only brings that window forward and ends
# with status 0. (What the window shows is tested in-process, in
# tests/widgets.)
#
# With "installed" after the program, the program is an installed one,
# started where it lies (through its link on the bin path), and every
# edition and book table it ships must reach the new data root.
set -u
program="$1" mode="${2:-bundle}"
. "$(dirname "$0")/lib/gui.sh"

if [ "$mode" = installed ]; then
  app_program="$program"
  content="$(installed_resources "$program")/content"
  [ -d "$content/bibles" ] || fail "the installed program finds no content/bibles"
else
  make_app_bundle "$program"
  content="$work/bundle/content"
fi
# A document of the user's that a factory file of the same name must not replace.
mkdir -p "$data_root/conf"
echo "mine" >"$data_root/conf/db.copyprofile.ormax"

start_app
win=$(app_window 15)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x720"
[ "$(xdotool getwindowname "$win")" = "Search — Lumenar" ] || fail "window title is '$(xdotool getwindowname "$win")'"

for folder in bibles conf trackers cache/search-index; do
  [ -d "$data_root/$folder" ] || fail "the data root has no $folder folder"
done
if [ "$mode" = installed ]; then
  for shipped in "$content"/bibles/*; do
    cmp -s "$shipped" "$data_root/bibles/$(basename "$shipped")" || fail "$(basename "$shipped") was not copied"
  done
  cmp -s "$content/conf/db.typographicprofile.ormax" "$data_root/conf/db.typographicprofile.ormax" ||
    fail "db.typographicprofile.ormax was not copied"
else
  cmp -s "$content/bibles/bible.en.kjv.ormax" "$data_root/bibles/bible.en.kjv.ormax" ||
    fail "bible.en.kjv.ormax was not copied"
  cmp -s "$content/bibles/bible-books.en.ormax" "$data_root/bibles/bible-books.en.ormax" ||
    fail "bible-books.en.ormax was not copied"
  [ -e "$data_root/bibles/bible.de.extra.ormax" ] && fail "a file that is no factory document was copied"
fi
# The search tab reads the profiles at once: a file it cannot read goes aside
# whole, never lost.
grep -lx mine "$data_root"/conf/db.copyprofile.ormax* >/dev/null 2>&1 || fail "the user's copy profiles were replaced"

timeout 10 "$app_program" second >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "second start ended with status $status"
kill -0 "$app" 2>/dev/null || fail "the first instance ended"
count=$(xdotool search --onlyvisible --name "^$app_title_pattern\$" | wc -l)
[ "$count" -eq 1 ] || fail "$count windows after the second start"
echo "ok"
