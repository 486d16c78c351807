#!/usr/bin/env bash
# The tables page with real pointer and key events: a click on a sortable
# header reports its key (again for the current sort column), a click on an
# unsortable one reports nothing; a pressed row is selected, Enter activates
# it, and the toolbar's buttons act once a row is selected.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery tables
wait_for_report "ready tables" 10 || fail "the gallery did not report ready"
report_starting_with "header actions " 10 >/dev/null || fail "the page reported no header cells"
eval "$(xdotool getwindowgeometry --shell "$win")"
centre_of() {
  read -r _ _ hx hy hw hh < <(grep "^header $1 " "$work/gallery.log")
  echo "$((X + hx + hw / 2)) $((Y + hy + hh / 2))"
}
click_on_screen() { pointer_to $1 $2 && xdotool click 1; }

click_on_screen $(centre_of language)
wait_for_report "sort language" 10 || fail "the language header did not report its key"
click_on_screen $(centre_of language)
for ((i = 0; i < 100; i++)); do
  [ "$(grep -c '^sort language$' "$work/gallery.log")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c '^sort language$' "$work/gallery.log")" -ge 2 ] || fail "the current sort column did not report again"
click_on_screen $(centre_of name)
wait_for_report "sort name" 10 || fail "the name header did not report its key"
before=$(grep -c '^sort ' "$work/gallery.log")
click_on_screen $(centre_of verses)
click_on_screen $(centre_of actions)

# The first row lies under the header band; sorted by name it is Edition 001.
read -r _ _ hx hy hw hh < <(grep "^header name " "$work/gallery.log")
click_on_screen $((X + hx + 20)) $((Y + hy + hh + 18))
wait_for_report "selected Edition 001" 10 || fail "a press on the first row did not select it"
# The header clicks came before the row's, in order: any key they reported
# stands in the log by now.
[ "$(grep -c '^sort ' "$work/gallery.log")" -eq "$before" ] || fail "an unsortable header reported a key"
xdotool windowfocus --sync "$win" key Return
wait_for_report "activate Edition 001" 10 || fail "Enter on the focused row did not activate it"
echo "ok"
