#!/usr/bin/env bash
# Dialogs open inside the window over a barrier that dims it: Escape and a
# click outside close a compact dialog; one that must be answered stays
# until a button of its own closes it.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

start_gallery dialogs
expect_node "push button" "Compact dialog" "the dialogs page shows no opener"
windows=$(count_wins)
before=$(brightness_at 8 300)
dimmed() { [ "$(brightness_at 8 300)" -lt $((before - 150)) ]; }
undimmed() { [ "$(brightness_at 8 300)" -ge $((before - 10)) ]; }

click_node "push button" "Compact dialog"
expect_node dialog "Compact dialog" "the compact dialog did not open"
[ "$(count_wins)" = "$windows" ] || fail "the dialog opened a window of its own"
wait_until 10 "the barrier does not dim the window ($before, then $(brightness_at 8 300))" dimmed
keys Escape
a11y gone dialog "Compact dialog" 10 || fail "Escape did not close the compact dialog"
wait_until 10 "the barrier stayed after Escape" undimmed

click_node "push button" "Compact dialog"
expect_node dialog "Compact dialog" "the compact dialog did not open again"
# Past the barrier's entrance: the click outside lands on it.
wait_until 10 "the barrier did not dim the window again" dimmed
click_at 8 300
a11y gone dialog "Compact dialog" 10 || fail "a click outside did not close the compact dialog"

click_node "push button" "Confirmation"
expect_node dialog "Remove the profile?" "the confirmation did not open"
wait_until 10 "the barrier does not dim the window under the confirmation" dimmed
click_at 8 300
keys Escape
after_keys_before
a11y find dialog "Remove the profile?" 1 >/dev/null || fail "the confirmation went on a click outside or Escape"
click_node "push button" "Yes"
a11y gone dialog "Remove the profile?" 10 || fail "Yes did not close the confirmation"
wait_until 10 "the barrier stayed after Yes" undimmed
echo "ok"
