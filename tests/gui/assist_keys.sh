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
# Also brings the report of where named widgets lie (widget_box).
. "$(dirname "$0")/settings_common.sh"
. "$(dirname "$0")/shell_drive.sh"

make_app_bundle "$program"
mkdir -p "$data_root/conf"
echo '{"tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"
# The factory copy profiles: one has the chord Ctrl+C.
cp "$(dirname "$0")/../../assets/content/conf/db.copyprofile.ormax" "$data_root/conf/"
export LUMENAR_TEST_REPORT_WIDGETS='palette-card|palette-header|palette-row-new-tab|palette-row-settings.theme|'\
'palette-scroller|palette-row-shortcuts|shortcuts-sheet|"…" (1:1)|Ctrl+C'
# With no desktop handler for web addresses (none in a new home on this
# system) the launcher falls back to xdg-open, a fake one here
# that notes the address it was given.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >>"$work/xdg-open.args"
SH
chmod +x "$work/bin/xdg-open"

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
widget_box palette-card >/dev/null
type_text "tracker"
chord Return
expect_title "Tracker — Lumenar" 10
widget_gone palette-card 10
chord ctrl+k
widget_box palette-card >/dev/null
type_text "new search"
chord Return
expect_title "Search — Lumenar" 10
widget_gone palette-card 10

# Folded matching; Backspace in the empty field leaves a group.
chord ctrl+k
widget_box palette-row-new-tab >/dev/null
type_text "THÈME"
widget_box palette-row-settings.theme >/dev/null
widget_gone palette-row-new-tab 5
chord BackSpace BackSpace BackSpace BackSpace BackSpace
widget_box palette-row-new-tab >/dev/null
chord Down Right
widget_box palette-header >/dev/null
chord BackSpace
widget_gone palette-header 5
widget_box palette-row-new-tab >/dev/null
chord Escape
widget_gone palette-card 5

# Down past the rows in view brings the highlighted one into the list: "e"
# finds more rows than the list shows, "Keyboard shortcuts" the eleventh.
# The pointer rests low over the list meanwhile: the rows that scroll under
# it do not take the highlight from the keys, so Enter opens the sheet.
row_in_list() {
  local sx sy sw sh x y w h
  read -r sx sy sw sh <<<"$(widget_box_now palette-scroller)"
  read -r x y w h <<<"$(widget_box_now "$1")"
  [ -n "$sh" ] && [ -n "$h" ] && [ "$y" -ge "$sy" ] && [ $((y + h)) -le $((sy + sh)) ]
}
chord ctrl+k
widget_box palette-scroller >/dev/null
type_text "e"
widget_box palette-row-settings.theme >/dev/null
widget_box palette-row-shortcuts >/dev/null
row_in_list palette-row-shortcuts && fail "'Keyboard shortcuts' was in view before any Down"
read -r sx sy sw sh <<<"$(widget_box palette-scroller)"
pointer_to $((sx + sw / 2)) $((sy + sh - 20))
# The pointer's move took the highlight; a keystroke in the field gives it
# back to the first row.
type_text " "
for _ in $(seq 1 10); do chord Down; done
for ((i = 0; i < 50; i++)); do
  row_in_list palette-row-shortcuts && break
  sleep 0.2
done
row_in_list palette-row-shortcuts || fail "the highlighted 'Keyboard shortcuts' is not inside the list"
chord Return
widget_box shortcuts-sheet >/dev/null
widget_gone palette-card 5
chord Escape
widget_gone shortcuts-sheet 5

# While the palette is open the tab keys wait; Escape closes it, and they
# work at once, while it fades.
chord ctrl+k
widget_box palette-card >/dev/null
chord ctrl+n
expect_title_stays "Search — Lumenar" 1
chord Escape
chord ctrl+n
expect_title "New tab — Lumenar" 10

# The sheet lists the copy profile's chord; it takes the palette's place
# and gives it back.
chord ctrl+k
widget_box palette-card >/dev/null
chord ctrl+shift+k
widget_box shortcuts-sheet >/dev/null
widget_gone palette-card 5
widget_box '"…" (1:1)' >/dev/null
widget_box Ctrl+C >/dev/null
chord ctrl+k
widget_box palette-card >/dev/null
widget_gone shortcuts-sheet 5
chord ctrl+shift+k
widget_box shortcuts-sheet >/dev/null
widget_gone palette-card 5

# The sheet holds the tab keys too, until Escape.
chord ctrl+w
expect_title_stays "New tab — Lumenar" 1
chord Escape
widget_gone shortcuts-sheet 10
chord ctrl+w
expect_title "Search — Lumenar" 10
echo "ok"
