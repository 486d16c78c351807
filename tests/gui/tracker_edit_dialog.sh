#!/usr/bin/env bash
# The tracker edit dialog of the real program: a blank name is refused in
# the interface language and nothing is written; a name, a preset colour, a
# reading goal and a target date picked in the calendar are stored in the
# new tracker's file. With LUMENAR_SHOTS set, a picture of the dialog.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

tracker_files() { ls "$data_root/trackers" | wc -l; }

# French first: the message, and no file written.
open_tracker_tab "Nouveau suivi" 'ui.locale="fr"'
click_node "push button" "Nouveau suivi"
expect_node label "Nouveau suivi"
type_text "   "
click_node "push button" "Enregistrer"
expect_node label "Veuillez donner un nom à ce suivi." "the blank name was not refused in French"
[ "$(tracker_files)" = 3 ] || fail "a blank name wrote a file: $(ls "$data_root/trackers")"
stop_app

# English: refused, then a name, a colour and a goal with a picked date.
open_tracker_tab "New tracker"
click_node "push button" "New tracker"
expect_node label "New tracker"
type_text "   "
click_node "push button" "Save"
expect_node label "Please enter a name for this tracker." "the blank name was not refused"
[ "$(tracker_files)" = 3 ] || fail "a blank name wrote a file: $(ls "$data_root/trackers")"
# Typing clears the message; the blanks around the name are dropped on save.
click_node text "Name"
xdotool key End
type_text "Plan"
a11y gone label "Please enter a name for this tracker." 5 || fail "typing did not clear the message"
# The fourth preset swatch.
click_node "radio button" "Cyan"
click_node "check box" "Reading goal"
# The goal starts today and ends on the same day a year later; the buttons
# show their dates to the eye only, so the script works them out.
read -r today picked <<<"$(python3 -c '
import datetime as d
t = d.date.today()
initial = d.date(t.year + 1, t.month, 1) + d.timedelta(days=t.day - 1)
# The calendar keeps the day when the year changes (29 February: the 28th).
picked = d.date(initial.year + 1, initial.month, min(initial.day, 28 if initial.month == 2 else 31))
print(t, picked)')"
# The target date's picker: a year on with the header's arrow at the
# calendar's right end, then OK.
click_node "push button" "Target date"
calendar=$(a11y box calendar "" 10) || fail "no calendar; shown: $(shown_nodes)"
read -r x y w h <<<"$calendar"
xdotool mousemove $((x + w - 8)) $((y + 10)) click 1
shot tracker-date-picker
click_node "push button" "OK"
a11y gone calendar "" 5 || fail "OK did not close the date picker"
shot tracker-edit-dialog
click_node "push button" "Save"
four_files() { [ "$(tracker_files)" = 4 ]; }
wait_until 20 "no tracker file was written: $(ls "$data_root/trackers")" four_files
file=$(grep -l 'Name: "Plan"' "$data_root/trackers/"*.ormax) || fail "no file holds the name Plan"
grep -qF "Color: 16777113" "$file" || fail "the colour is not stored: $(cat "$file")"
grep -qF "TargetDate: \"$picked\"" "$file" || fail "the target date $picked is not stored: $(cat "$file")"
grep -qF "TargetStart: \"$today\"" "$file" || fail "the goal does not start today: $(cat "$file")"
expect_node label "Plan"
echo "ok"
