#!/usr/bin/env bash
# The tracker with the keyboard alone, checked as a screen reader reads it.
# After the program has started only keys are pressed: the palette opens a
# tracker tab; the edit dialog takes a name and a colour chosen with the
# arrows; the new tracker's row opens its books, Genesis its chapters, and
# Space marks chapter 1 read, which the cell's name and state and the
# tracker's file then say. A name another tracker has is refused, and
# Escape still closes the dialog. The empty and the filled list, the books,
# the chapters and the edit dialog are each audited: every control named,
# reached by Tab or the arrows, its focus seen. With LUMENAR_SHOTS set,
# pictures of a focused swatch, book chip and chapter cell (in the
# appearance of LUMENAR_SHOT_APPEARANCE when set).
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

# Real key presses (XTEST) to the window that has the input focus.
press() { xdotool key --clearmodifiers "$@"; }

# The name of the node that has the keyboard focus.
focused_name() { a11y focused | cut -d'|' -f2; }

# Waits up to 10 s for the keyboard focus on the node with role $1 and name $2.
expect_focus() {
  local i
  for ((i = 0; i < 50; i++)); do
    a11y focused | cut -d'|' -f1,2 | grep -qxF "$1|$2" && return 0
    sleep 0.2
  done
  fail "the focus is on '$(a11y focused)', not on $1 '$2'"
}

# Presses Tab until the node with role $1 and name $2 has the focus.
tab_to() { tab_to_focus press "$1" "$2" 30; }

# The states of the node with role $1 and name $2 hold $3.
expect_state() {
  local states
  states=$(a11y states "$1" "$2" 10) || fail "no $1 '$2' is shown; shown: $(shown_nodes)"
  [[ " $states " == *" $3 "* ]] || fail "$1 '$2' is not $3: $states"
}

# The screen inside the node "ROLE|NAME" $2, named $1 in the message, can be
# used with the keys alone. The window's own bar (its menu, the tab strip)
# is the shell's, audited by the shell's tests.
expect_tracker_usable() {
  A11Y_AUDIT_WITHIN="$2" expect_usable_by_keys "$1"
}

# The line under Genesis to Deuteronomy holds the first historical books.
historical_focused() {
  case "$(focused_name)" in
    Joshua,* | Judges,* | Ruth,* | "1 Samuel,"* | "2 Samuel,"* | "1 Kings,"* | "2 Kings,"* | "1 Chronicles,"*)
      return 0
      ;;
  esac
  return 1
}

make_app_bundle "$program"
mkdir -p "$data_root/conf" "$data_root/trackers"
settings='"appUpdate.checkConsent": "disabled", "tour.workspaceIntroSeen": true'
[ -n "${LUMENAR_SHOT_APPEARANCE:-}" ] && settings+=", \"theme.appearance\": \"$LUMENAR_SHOT_APPEARANCE\""
echo "{$settings}" >"$data_root/conf/settings.json"
start_app
win=$(app_window 30)
xdotool windowfocus --sync "$win"

# A tracker tab from the palette, over an empty folder.
open_tab_by palette tracker
expect_title "Tracker — Lumenar" 20
expect_node label "No reading trackers yet. Use + to create one."
expect_tracker_usable "the empty tracker list" "panel|Tracker"

# A new tracker: its name typed, the third colour chosen by the arrows and
# Space, then Save.
tab_to "push button" "New tracker"
press Return
expect_node dialog "New tracker"
expect_focus text "Name"
type_text "Daily"
press Tab
expect_focus "radio button" "Green, selected"
press Right Right
expect_focus "radio button" "Magenta"
shot tracker-keys-swatch
press space
expect_focus "radio button" "Magenta, selected"
expect_state "radio button" "Magenta, selected" checked
a11y find "radio button" "Green" 5 >/dev/null || fail "Green stays selected; shown: $(shown_nodes)"
tab_to "push button" "Save"
press Return
a11y gone dialog "New tracker" 20 || fail "Save did not close the dialog"
one_file() { [ "$(ls "$data_root/trackers" | wc -l)" = 1 ]; }
wait_until 20 "no tracker file was written: $(ls "$data_root/trackers")" one_file
file=$(ls "$data_root/trackers")
wait_file_holds "$file" 'Name: "Daily"' 10
wait_file_holds "$file" "Color: 16751103" 10
expect_node "list item" "Daily, 0% read"
expect_tracker_usable "the tracker list" "panel|Tracker"

# The same name in other letters is refused; the name field keeps the focus
# and Escape closes the dialog without a file.
tab_to "push button" "New tracker"
press Return
expect_focus text "Name"
type_text "DAILY"
tab_to "push button" "Save"
press Return
expect_node label "Another tracker already uses this name."
expect_focus text "Name"
press Escape
a11y gone dialog "New tracker" 10 || fail "Escape did not close the dialog after the refused save"
one_file || fail "the refused name wrote a file: $(ls "$data_root/trackers")"

# The books: the row opens them at Genesis; the arrows move in the grid and
# End brings Revelation into view.
tab_to "list item" "Daily, 0% read"
press Return
expect_focus "list item" "Genesis, 0 of 50 chapters read"
press Right
expect_focus "list item" "Exodus, 0 of 40 chapters read"
shot tracker-keys-books
press Down
wait_until 10 "Down did not move from Exodus to the historical books: '$(focused_name)'" historical_focused
press End
expect_focus "list item" "Revelation, 0 of 22 chapters read"
read -r _ y _ h <<<"$(a11y place "list item" "Revelation, 0 of 22 chapters read" 10)"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ $((y + h)) -le "$HEIGHT" ] || fail "Revelation's chip, at $y, is not scrolled into view"
press Home
expect_focus "list item" "Genesis, 0 of 50 chapters read"
expect_tracker_usable "the books level" "panel|Daily"

# Genesis's chapters: Space marks chapter 1 read.
tab_to "list item" "Genesis, 0 of 50 chapters read"
press Return
expect_focus "list item" "Chapter 1, not read"
expect_tracker_usable "the chapters level" "panel|Daily"
tab_to "list item" "Chapter 1, not read"
press space
wait_file_holds "$file" '    1: "1"' 10
expect_focus "list item" "Chapter 1, read"
expect_state "list item" "Chapter 1, read" checked
shot tracker-keys-chapters
expect_node label "Chapters: 1 / 50"

# Back at the books, Genesis says what was read; the edit dialog, with its
# goal shown, can be used by keys too.
tab_to "push button" "Back"
press Return
expect_focus "list item" "Genesis, 1 of 50 chapters read"
tab_to "push button" "Edit"
press Return
expect_node dialog "Edit tracker"
tab_to "check box" "Reading goal"
press space
expect_node "push button" "Target date"
expect_tracker_usable "the edit dialog" "dialog|Edit tracker"
press Escape
a11y gone dialog "Edit tracker" 10 || fail "Escape did not close the edit dialog"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
