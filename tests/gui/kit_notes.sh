#!/usr/bin/env bash
# The notes page with real pointer and key events: clicking a note marker
# opens its popover, scrolling the chapter closes it, and copying the
# selected chapter gives its text without the marker letters.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"
command -v xclip >/dev/null || fail "xclip is missing (scripts/setup installs it)"

start_gallery notes
wait_for_report "ready notes" 10 || fail "the gallery did not report ready"
read -r _ _ x y < <(report_starting_with "marker a " 10)
[ -n "${y:-}" ] || fail "the page did not report where marker a is"

xdotool mousemove --window "$win" "$x" "$y" click 1
wait_for_report "popover a" 10 || fail "clicking marker a opened no popover"

# The wheel over the chapter text, below and left of the popover.
xdotool mousemove --window "$win" 250 500 click 5
wait_for_report "popover-closed a" 10 || fail "scrolling the chapter left the popover open"

# Select the whole chapter and copy it.
xdotool mousemove --window "$win" 600 400 click 1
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
