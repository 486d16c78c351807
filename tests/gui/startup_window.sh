#!/usr/bin/env bash
# A first start with a new home: the data root is made with its folders and
# the factory documents, and one 1280 x 720 window titled "Lumenar" shows the
# themed workspace with the integrated header, its caption buttons placed as
# the desktop's decoration layout says ($2, empty for GTK's default). A
# second start only brings that window forward and ends with status 0.
set -u
program="$1"
layout="$2"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"

make_app_bundle "$program"
export XDG_CONFIG_HOME="$work/config"
if [ "$layout" != default ]; then
  mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
  printf '[Settings]\ngtk-decoration-layout=%s\n' "$layout" >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
fi
# A document of the user's that a factory file of the same name must not replace.
mkdir -p "$data_root/conf"
echo "mine" >"$data_root/conf/db.copyprofile.ormax"

start_app
win=$(app_window 15)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x720"
[ "$(xdotool getwindowname "$win")" = Lumenar ] || fail "window title is '$(xdotool getwindowname "$win")'"

for folder in bibles conf trackers cache/search-index; do
  [ -d "$data_root/$folder" ] || fail "the data root has no $folder folder"
done
cmp -s "$work/bundle/content/bibles/bible.en.kjv.ormax" "$data_root/bibles/bible.en.kjv.ormax" ||
  fail "bible.en.kjv.ormax was not copied"
cmp -s "$work/bundle/content/bibles/bible-books.en.ormax" "$data_root/bibles/bible-books.en.ormax" ||
  fail "bible-books.en.ormax was not copied"
[ -e "$data_root/bibles/bible.de.extra.ormax" ] && fail "a file that is no factory document was copied"
[ "$(cat "$data_root/conf/db.copyprofile.ormax")" = mine ] || fail "the user's copy profiles were replaced"

# The window stands at the top left of the screen without a window manager.
screenshot shown
near shown 640 20 "194 200 192" 6 || fail "the chrome bar does not have the theme's colour"
near shown 640 400 "247 244 238" 6 || fail "the workspace does not have the theme's surface colour"
# The glyphs of the caption buttons: dark strokes in the middle of a 46 x 40 cell.
glyph_at() {  # cell index from the left (>= 0) or the right (< 0)
  local cell="$1" x0
  if [ "$cell" -ge 0 ]; then x0=$((X + cell * 46)); else x0=$((X + WIDTH + cell * 46)); fi
  bbox shown "$x0" "$Y" $((x0 + 46)) $((Y + 40)) dark
}
no_glyph_between() {
  ! bbox shown "$1" "$Y" "$2" $((Y + 40)) dark >/dev/null
}
case "$layout" in
  default)
    for cell in -1 -2 -3; do glyph_at "$cell" >/dev/null || fail "no caption button in cell $cell from the right"; done
    no_glyph_between $((X + 4)) $((X + WIDTH - 3 * 46)) || fail "something is drawn on the left of the bar"
    # minimize is a flat line, close a cross as high as it is wide.
    read -r x0 y0 x1 y1 <<<"$(glyph_at -3)"
    [ $((y1 - y0)) -le 1 ] || fail "the third button from the right is not minimize"
    read -r x0 y0 x1 y1 <<<"$(glyph_at -1)"
    [ $((y1 - y0)) -ge 8 ] || fail "the rightmost button is not close"
    ;;
  "close,minimize:maximize")
    glyph_at 0 >/dev/null || fail "no close button at the left end"
    glyph_at 1 >/dev/null || fail "no minimize button second from the left"
    glyph_at -1 >/dev/null || fail "no maximize button at the right end"
    no_glyph_between $((X + 2 * 46 + 4)) $((X + WIDTH - 46 - 4)) || fail "extra buttons in the bar"
    read -r x0 y0 x1 y1 <<<"$(glyph_at 1)"
    [ $((y1 - y0)) -le 1 ] || fail "the second button from the left is not minimize"
    ;;
esac

timeout 10 "$work/bundle/lumenar" second >"$work/second.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "second start ended with status $status"
kill -0 "$app" 2>/dev/null || fail "the first instance ended"
count=$(xdotool search --onlyvisible --name '^Lumenar$' | wc -l)
[ "$count" -eq 1 ] || fail "$count windows after the second start"
echo "ok"
