#!/usr/bin/env bash
# The workspace's own screens with the keyboard alone, as a screen reader
# reads them, over a lived-in data folder (trackers, a search tab first):
# the new-tab picker opens with its first tile focused; a reader tab opened
# from it by keys, its chapter text a named Tab stop that scrolls by keys;
# the command palette, whose rows a screen reader hears as a list with the
# highlighted one selected, moved by the arrows; the shortcuts sheet, a
# Tab stop that End scrolls to its last row; the app menu opened from its
# button by keys, its rows menu items, About chosen with the arrows; the
# About box and its licences page. On each, every control a person can
# operate is named, reached by Tab and shows its focus (expect_usable_by_keys).
# With $2 "wm" all this under a real window manager on a display of its own.
# With LUMENAR_SHOTS set, a picture of each screen.
set -u
program="$1" mode="$2"
. "$(dirname "$0")/lib/gui.sh"
[ "$mode" = wm ] && own_display_with_window_manager

make_factory_bundle "$program"
mkdir -p "$data_root/conf" "$data_root/trackers"
cp "$(dirname "$0")/data/trackers/"*.ormax "$data_root/trackers/"
echo '{"workspace.defaultTabKind": "search", "appUpdate.checkConsent": "disabled",
 "tour.workspaceIntroSeen": true}' >"$data_root/conf/settings.json"

# Waits for the focus to be on the control "role|name".
expect_focus() { wait_until 10 "${2:-the focus is on '$(focused_node)', not '$1'}" focus_is "$1"; }
# Presses Tab until "role|name" has the focus, at most 30 times.
tab_to() { tab_to_focus chord "${1%%|*}" "${1#*|}" 30; }
# The names of the shown nodes of role $1 that are selected.
selected() { a11y items "$1" | awk -F'|' '$2 ~ /(^|,)selected(,|$)/ { print $1 }'; }
expect_selected() {
  is_selected() { [ "$(selected "$1" | head -n 1)" = "$2" ]; }
  wait_until 10 "the $1 selected is '$(selected "$1" | head -n 1)', not '$2'" is_selected "$1" "$2"
}

start_app
win=$(app_window 30)
focus_window
expect_title "Search — Lumenar" 20

# The new-tab picker offers its first tile to the keys.
new_pending_tab
expect_focus "push button|New search" "the new-tab picker opened with the focus on '$(focused_node)'"
shot keys-picker
expect_usable_by_keys "the new-tab picker"
expect_selected "page tab" "New tab"

# A reader tab from it by keys; its text is a stop of its own, named after
# the chapter, and the keys scroll it.
tab_to "push button|Read passage"
chord Return
expect_title "Genesis 1 — Lumenar" 20
a11y text text $'Genesis 1\n' 30 >/dev/null || fail "no chapter is shown; shown: $(shown_nodes)"
expect_selected "page tab" "Genesis 1"
shot keys-reader
expect_usable_by_keys "a reader tab"
tab_to "text|Genesis 1"
chord End
scrolled_down() {
  local offset last
  read -r offset last <<<"$(a11y bar text "Genesis 1" 5)"
  [ "${offset:-0}" -gt 0 ] && [ "$offset" -ge $((last - 1)) ]
}
wait_until 10 "End did not scroll the chapter to its end ($(a11y bar text "Genesis 1" 5))" scrolled_down

# The palette: its field holds the focus, its rows are a list whose
# highlighted row is selected, and the arrows move it.
chord ctrl+k
expect_node text "Go to…"
expect_focus "text|Go to…"
first=$(selected "list item" | head -n 1)
[ -n "$first" ] || fail "no row of the palette is selected: $(a11y items 'list item')"
second=$(a11y items "list item" | sed -n 2p | cut -d'|' -f1)
chord Down
expect_selected "list item" "$second"
shot keys-palette
expect_usable_by_keys "the command palette"
chord Escape
a11y gone text "Go to…" 10 || fail "Escape did not close the palette"

# The shortcuts sheet: a Tab stop of its own that the keys scroll.
chord ctrl+shift+k
expect_node "scroll pane" "Keyboard shortcuts"
shot keys-shortcuts
expect_usable_by_keys "the shortcuts sheet"
tab_to "scroll pane|Keyboard shortcuts"
chord End
sheet_at_end() {
  local offset last
  read -r offset last <<<"$(a11y bar "scroll pane" "Keyboard shortcuts" 5)"
  [ "${last:-0}" -gt 0 ] && [ "$offset" -ge $((last - 1)) ]
}
wait_until 10 "End did not scroll the sheet to its end ($(a11y bar "scroll pane" "Keyboard shortcuts" 5))" sheet_at_end
chord Escape
a11y gone "scroll pane" "Keyboard shortcuts" 10 || fail "Escape did not close the shortcuts sheet"

# The app menu from its button by keys: menu items, moved by the arrows.
tab_to "push button|Application menu"
chord Return
expect_node "menu item" "About"
chord End Up
expect_selected "menu item" "About"
shot keys-app-menu
chord Return
expect_node label "About Lumenar"
shot keys-about
expect_usable_by_keys "the About box"
tab_to "push button|Licenses"
chord Return
expect_node label "Licenses"
shot keys-licenses
expect_usable_by_keys "the licences page"
chord Escape
a11y gone label "Licenses" 10 || fail "Escape did not close the licences page"
chord Escape
a11y gone label "About Lumenar" 10 || fail "Escape did not close the About box"
echo "ok"
