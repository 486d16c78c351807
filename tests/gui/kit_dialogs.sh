#!/usr/bin/env bash
# Dialogs open inside the window over a barrier that dims it: Escape and a
# click outside close a compact dialog without a result; one that must be
# answered stays until a button of its own closes it.
set -u
gallery="$1"
. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/kit_dialogs_common.sh"

start_gallery dialogs
wait_for_place open-compact 20
wait_for_place workspace-field 20
windows=$(count_gallery_windows)
before=$(brightness_at 8 300)

click_place open-compact

wait_for_place compact-ok 10
[ "$(count_gallery_windows)" = "$windows" ] || fail "the dialog opened a window of its own"
dimmed=$(brightness_at 8 300)
[ "$dimmed" -lt $((before - 150)) ] || fail "the barrier does not dim the window ($before, then $dimmed)"
press_key Escape
wait_for_report "closed compact none" 10 || fail "Escape did not close the compact dialog"
undimmed() { [ "$(brightness_at 8 300)" -ge $((before - 10)) ]; }
wait_until 10 "the barrier stayed after Escape" undimmed

click_place open-compact
wait_for_report "opened compact" 10
# Past the barrier's entrance: the click outside lands on it.
dimmed() { [ "$(brightness_at 8 300)" -lt $((before - 150)) ]; }
wait_until 10 "the barrier did not dim the window again" dimmed
click_at 8 300
wait_for_report "closed compact none" 10 || fail "a click outside did not close the compact dialog"
[ "$(grep -c '^closed compact none$' "$work/gallery.log")" = 2 ] || fail "the outside click closed nothing"

click_place open-confirm
wait_for_place confirm-yes 10
click_at 8 300
press_key Escape
click_place confirm-yes
wait_for_report "closed confirm true" 10 || fail "Yes did not close the confirmation with true"
# The click outside and Escape came before Yes, in order: had either closed
# the confirmation, its report would stand before Yes's.
grep -qxF "closed confirm none" "$work/gallery.log" && fail "the confirmation went on a click outside or Escape"
echo "ok"
