#!/usr/bin/env bash
# The copy profiles page and its editor with the keyboard, the wheel and a
# screen reader's view:
# - the wheel over a drop-down of the editor scrolls the form and leaves the
#   drop-down's value, as long as the drop-down has not the focus;
# - the loading spinner under the profile tables is gone once they have
#   loaded, also after an editor was left;
# - after a profile is edited and validated, the focus is still in the
#   dialog and Escape closes it.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

prepare_tracker_start "$program"
start_on_tracker_tab
open_settings_by_keys "Copy profiles"
row='"…" (1:1), Default, Ctrl+C'
expect_node "list item" "$row"

# No spinner (a GTK spinner reads as an "animation") is shown.
expect_no_spinner() {
  local spinners
  spinners=$(a11y dump | awk -F'|' '$1 == "animation"')
  [ -z "$spinners" ] || fail "$1, a spinner is still shown: $spinners"
}
expect_no_spinner "once the copy profiles have loaded"

# The wheel over "Replace paragraph breaks with", in a new profile's form;
# the focus is on the editor, which has just opened.
press_until_focused Tab "push button|New"
xdotool key --clearmodifiers Return
drop_down="Replace paragraph breaks with"
expect_node "combo box" "$drop_down" "Enter on New opened no copy profile editor"
value=$(a11y selected "combo box" "$drop_down") || fail "the drop-down '$drop_down' reads no value"
read -r offset maxoffset _ <<<"$(a11y bar "combo box" "$drop_down")"
[ "${maxoffset:-0}" -gt 0 ] || fail "the editor's form does not scroll (offset $offset of ${maxoffset:-none})"
pointer_to $(a11y find "combo box" "$drop_down")
form_scrolled() {
  local now
  read -r now _ <<<"$(a11y bar "combo box" "$drop_down" 2)"
  [ "${now:-$offset}" -gt "$offset" ]
}
xdotool click 5
wait_until 10 "the wheel over '$drop_down' did not scroll the form from $offset" form_scrolled
after=$(a11y selected "combo box" "$drop_down") || fail "the drop-down '$drop_down' reads no value after the wheel"
[ "$after" = "$value" ] || fail "the wheel over '$drop_down' changed it from $value to $after"

# Escape leaves the editor; the page shows its table without a spinner.
xdotool key --clearmodifiers Escape
a11y gone "push button" "Validate" 10 || fail "Escape did not leave the editor"
expect_node "list item" "$row" "the table did not come back after the editor"
expect_no_spinner "after the editor was left"
press_until_focused Tab "toggle button|Typographic profiles"
xdotool key --clearmodifiers space
expect_node "push button" "New" "Space on Typographic profiles did not show its page"
wait_until 20 "the typographic profiles did not load" eval 'a11y dump | grep -q "^list item|"'
expect_no_spinner "once the typographic profiles have loaded"
press_until_focused Tab "toggle button|Copy profiles"
xdotool key --clearmodifiers space
expect_node "list item" "$row" "Space on Copy profiles did not show its table"

# The profile renamed from the keys: its row, Enter, the name field (Tab
# selects its text), Validate.
press_until_focused Tab "list item|$row"
xdotool key --clearmodifiers Return
expect_node "push button" "Validate" "Enter on the profile's row opened no editor"
press_until_focused Tab "text|Profile name"
type_text "Quoted"
press_until_focused Tab "push button|Validate"
xdotool key --clearmodifiers Return
a11y gone "push button" "Validate" 20 || fail "Validate did not close the editor"
expect_node "list item" "Quoted, Default, Ctrl+C" "the renamed profile is not listed"
wait_until 10 "the renamed profile was not written" grep -q "Quoted" "$data_root/conf/db.copyprofile.ormax"
wait_until 10 "after Validate no control of the dialog has the focus" focus_is_not ""
xdotool key --clearmodifiers Escape
a11y gone dialog "Settings" 10 || fail "Escape after Validate did not close the dialog (focus on '$(focused_node)')"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
