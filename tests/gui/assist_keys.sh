#!/usr/bin/env bash
# The assistant's keys on the real program, in a new home: F1 hands the user
# guide of the interface language to the URL launcher; Control+K opens the
# command palette, typing filters it and Enter runs the row (a new tab of the
# kind it names), folded ("THÈME" finds "Theme"); Backspace in the empty
# field goes back from a group; Down past the rows in view scrolls the
# highlighted row into the list, and rows that scroll under a pointer at
# rest leave the highlight where the keys put it; Escape closes it, so the
# tab keys work again, even while it fades;
# Control+Shift+K opens the shortcuts sheet with the copy profiles' chords,
# which holds the tab keys until Escape closes it; only one of palette and
# sheet is open at a time.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

make_app_bundle "$program"
mkdir -p "$data_root/conf"
echo '{"tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"
# The factory copy profiles: one has the chord Ctrl+C.
cp "$(dirname "$0")/../../assets/content/conf/db.copyprofile.ormax" "$data_root/conf/"
# With no desktop handler for web addresses (none in a new home on this
# system) the launcher falls back to xdg-open, a fake one here
# that notes the address it was given.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$work/xdg-open.args"
SH
chmod +x "$work/bin/xdg-open"

# The palette is its field, named by its hint; its rows are list items; a
# group's header reads "Back"; the sheet is the pane "Keyboard shortcuts".
palette="Go to…"
sheet="Keyboard shortcuts"
shortcuts_row="Keyboard shortcuts, Ctrl+Shift+K"
palette_shown() { expect_node text "$palette" "${1:-the palette is not shown}"; }
palette_gone() { a11y gone text "$palette" "${1:-5}" || fail "the palette is still shown"; }
sheet_shown() { expect_node "scroll pane" "$sheet" "the shortcuts sheet is not shown"; }
sheet_gone() { a11y gone "scroll pane" "$sheet" "${1:-5}" || fail "the shortcuts sheet is still shown"; }

PATH="$work/bin:$PATH" start_app
win=$(app_window 20)
expect_title "Search — Lumenar" 10

chord F1
for ((i = 0; i < 100; i++)); do
  [ -s "$work/xdg-open.args" ] && break
  sleep 0.1
done
[ "$(cat "$work/xdg-open.args" 2>/dev/null)" = "https://lumenar.org/en/docs" ] ||
  fail "F1 opened '$(cat "$work/xdg-open.args" 2>/dev/null)'"

# Typing filters the rows; Enter runs the one highlighted.
chord ctrl+k
palette_shown "Control+K opened no palette"
type_text "tracker"
chord Return
expect_title "Tracker — Lumenar" 10
palette_gone 10
chord ctrl+k
palette_shown "Control+K opened no palette"
type_text "new search"
chord Return
expect_title "Search — Lumenar" 10
palette_gone 10

# Folded matching; Backspace in the empty field leaves a group.
chord ctrl+k
expect_node "list item" "New tab" "the palette lists no New tab"
type_text "THÈME"
expect_node "list item" "Application settings, Theme" "THÈME did not find Theme"
a11y gone "list item" "New tab" 5 || fail "THÈME did not filter the rows"
chord BackSpace BackSpace BackSpace BackSpace BackSpace
expect_node "list item" "New tab" "the emptied field did not list every row again"
chord Down Right
expect_node panel "Back" "Right on Application settings entered no group"
chord BackSpace
a11y gone panel "Back" 5 || fail "Backspace in the empty field did not leave the group"
expect_node "list item" "New tab" "Backspace did not list the first rows again"
chord Escape
palette_gone

# Down past the rows in view brings the highlighted one into the list: "e"
# finds more rows than the list shows, "Keyboard shortcuts" the eleventh.
# The pointer rests low over the list meanwhile: the rows that scroll under
# it do not take the highlight from the keys, so Enter opens the sheet.
chord ctrl+k
palette_shown "Control+K opened no palette"
type_text "e"
expect_node "list item" "Application settings, Theme" "'e' did not find Theme"
shortcuts_listed() { a11y boxes "list item" 2 | awk -F'|' -v n="$shortcuts_row" '$1 == n { found = 1 } END { exit !found }'; }
wait_until 10 "'e' did not find Keyboard shortcuts" shortcuts_listed
inside_its_pane "list item" "$shortcuts_row" && fail "'Keyboard shortcuts' was in view before any Down"
read -r px py pw ph <<<"$(a11y boxes "list item" 2 | awk -F'|' 'NR == 1 { print $7, $8, $9, $10 }')"
pointer_to $((px + pw / 2)) $((py + ph - 20))
# The pointer's move took the highlight; a keystroke in the field gives it
# back to the first row.
type_text " "
for _ in $(seq 1 10); do chord Down; done
wait_until 10 "the highlighted 'Keyboard shortcuts' is not inside the list" inside_its_pane "list item" "$shortcuts_row"
chord Return
sheet_shown
palette_gone
chord Escape
sheet_gone

# While the palette is open the tab keys wait; Escape closes it, and they
# work at once, while it fades.
chord ctrl+k
palette_shown "Control+K opened no palette"
chord ctrl+n
expect_title_stays "Search — Lumenar" 1
chord Escape
chord ctrl+n
expect_title "New tab — Lumenar" 10

# The sheet lists the copy profile's chord; it takes the palette's place
# and gives it back.
chord ctrl+k
palette_shown "Control+K opened no palette"
chord ctrl+shift+k
sheet_shown
palette_gone
# The copy profiles' rows come last: the wheel brings the profile's row in,
# its chord on the same line.
reveal label '"…" (1:1)'
profile_chord() {
  a11y boxes label 2 | awk -F'|' '
    $1 == "\"…\" (1:1)" && $6 ~ /showing/ { row = $3 }
    $1 == "Ctrl+C" && $6 ~ /showing/ { chords[$3] = 1 }
    END { for (y in chords) if (row != "" && y - row <= 3 && row - y <= 3) found = 1; exit !found }'
}
wait_until 10 "the sheet shows no Ctrl+C beside the copy profile" profile_chord
chord ctrl+k
palette_shown "Control+K over the sheet opened no palette"
sheet_gone
chord ctrl+shift+k
sheet_shown
palette_gone

# The sheet holds the tab keys too, until Escape.
chord ctrl+w
expect_title_stays "New tab — Lumenar" 1
chord Escape
sheet_gone 10
chord ctrl+w
expect_title "Search — Lumenar" 10
echo "ok"
