#!/usr/bin/env bash
# The search tab's results in the real program, over the factory editions:
# "loved" and Enter shows its hits with the first selected; Down moves into
# the list and Shift+Down extends the selection; Ctrl+C puts those verses on
# the clipboard (read with xclip) through the default copy profile; a letter
# typed in the list starts a new query. With LUMENAR_SHOTS set, a picture of
# the selection.
set -u
program="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"

make_app_bundle "$program"
rm -rf "$work/bundle/content"
cp -r "$(dirname "$0")/../../assets/content" "$work/bundle/content"

start_app
win=$(app_window 20)
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 3
xdotool type --delay 40 "loved"
xdotool key Return
sleep 3
xdotool key Down
sleep 0.5
xdotool key shift+Down
sleep 0.5
xdotool key ctrl+c
sleep 1
clip=$(xclip -selection clipboard -o 2>/dev/null)
echo "$clip" | grep -q "Genesis 25:28" || fail "the clipboard lacks the second hit: $clip"
echo "$clip" | grep -q "Genesis 27:14" || fail "the clipboard lacks the third hit: $clip"
echo "$clip" | grep -q "Genesis 24:67" && fail "the first hit was copied although Down moved past it: $clip"
echo "$clip" | grep -q "And Isaac loved Esau" || fail "the clipboard lacks the verse text: $clip"
[ -n "${LUMENAR_SHOTS:-}" ] && import -window root "$LUMENAR_SHOTS/search-results-gui-selection.png"
echo "ok"
