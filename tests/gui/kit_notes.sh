#!/usr/bin/env bash
# The notes page with real pointer and key events, read through the
# accessibility tree: clicking the first note marker opens its popover,
# scrolling the chapter closes it, and copying the selected chapter gives
# its text without the marker letters.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"
command -v xclip >/dev/null || fail "xclip is missing (scripts/setup installs it)"

start_gallery notes
expect_node text "" "the notes page shows no chapter"
# "x y width height" of the first marker in reading order that the chapter's
# pane shows (a marker is drawn as a button; its letter is the note's).
first_marker() {
  local py ph
  read -r _ py _ ph <<<"$(a11y place "scroll pane" "" 5)"
  a11y dump | awk -F'|' -v top="$py" -v bottom="$((py + ph))" '
    $1 == "push button" && $4 >= top && $4 + $6 <= bottom { print $4, $3, $5, $6 }' |
    sort -n -k1,1 -k2,2 | head -n 1 | awk '{ print $2, $1, $3, $4 }'
}
read -r x y w h <<<"$(settled 20 first_marker)"
[ -n "${h:-}" ] || fail "the chapter shows no note marker; shown: $(shown_nodes)"

pointer_to $((x + w / 2)) $((y + h / 2)) && xdotool click 1
expect_node footnote "Note a" "clicking marker a opened no popover"

# The wheel over the chapter text, below and left of the popover.
xdotool mousemove --window "$win" 250 500 click 5
a11y gone footnote "Note a" 10 || fail "scrolling the chapter left the popover open"

# Select the whole chapter and copy it.
click_at 600 400
xdotool key --clearmodifiers ctrl+a ctrl+c
copied=""
for ((i = 0; i < 50; i++)); do
  copied="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" && [ -n "$copied" ] && break
  sleep 0.1
done
echo "$copied" | grep -qF "In the beginning was the Word, and the Word was with God" ||
  fail "the clipboard does not hold the chapter's text: ${copied:0:200}"
echo "$copied" | grep -qF "beginninga" && fail "the clipboard holds a marker letter: ${copied:0:200}"
echo "ok"
