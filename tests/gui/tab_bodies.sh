#!/usr/bin/env bash
# Every kind of tab, opened every way a person opens one, shows its body
# whole: its controls shown on the screen with their texts, and drawn (the
# control's place holds more than the colour wash). The real program with
# the factory editions, in a new home whose first tab is of kind $2, over a
# data folder with no tracker ($3 "empty") or with the fixture trackers
# ($3 "trackers"). After the first tab, each kind comes from the new-tab
# picker by pointer and by keys (Tab to the tile, then Return or space) and
# from the command palette (Ctrl+K, its name, Return); then Control+T, and
# the picker that closing every tab leaves. With $4 "tour", the first-run
# tour runs first and its pending tab becomes a tracker tab, and only
# Control+T and the last tab's picker follow. What is shown is read through
# the accessibility tree (a11y.py). With LUMENAR_SHOTS set, a picture of
# each kind opened from the picker by pointer.
set -u
program="$1" first="$2" folder="$3" tour="${4:-}"
. "$(dirname "$0")/lib/gui.sh"

make_factory_bundle "$program"
mkdir -p "$data_root/conf" "$data_root/trackers"
[ "$folder" = trackers ] && cp "$(dirname "$0")/data/trackers/"*.ormax "$data_root/trackers/"
seen=true
[ "$tour" = tour ] && seen=false
echo "{\"workspace.defaultTabKind\": \"$first\", \"appUpdate.checkConsent\": \"disabled\",
 \"tour.workspaceIntroSeen\": $seen}" >"$data_root/conf/settings.json"

# Waits for the box "x y width height" to hold more than the wash behind
# it: the spread of its grey levels (0 to 1) above 0.3. A glyph or an icon
# spreads them by 0.5 or more; the soft wash by about 0.01.
expect_drawn() {
  local x y w h spread i
  read -r x y w h <<<"$1"
  for ((i = 0; i < 20; i++)); do
    spread=$(import -window root -crop "${w}x${h}+${x}+${y}" -colorspace Gray -format '%[fx:maxima-minima]' info: 2>/dev/null)
    awk -v s="${spread:-0}" 'BEGIN { exit !(s > 0.3) }' && return 0
    sleep 0.25
  done
  fail "$2 is shown at $1 but not drawn: its grey levels spread by only $spread"
}

# A node with that role and name (or tooltip), shown and drawn.
expect_shown() {
  local box
  box=$(a11y place "$1" "$2" 20) || fail "${3:-no $1 '$2' is shown}; shown: $(shown_nodes)"
  expect_drawn "$box" "$1 '$2'"
}

# What a person sees in a tab of kind $1 that has just opened: the body's
# controls and texts, and no picker left over it.
expect_body() {
  case "$1" in
    tracker)
      expect_title "Tracker — Lumenar" 20
      expect_shown "push button" "New tracker" "the tracker tab shows no add button"
      if [ "$folder" = trackers ]; then
        expect_shown label "Alpha" "the tracker list is not shown"
        expect_shown label "Calendar ends" "the tracker list is not shown"
      else
        expect_shown label "No reading trackers yet. Use + to create one." "the empty tracker list says nothing"
      fi
      ;;
    search)
      expect_title "Search — Lumenar" 20
      expect_shown "push button" "Run search" "the search tab shows no query bar"
      expect_shown label "Type a search to see results" "the search tab does not invite a search"
      ;;
    reader)
      expect_shown "push button" "Next chapter" "the reader tab shows no navigation"
      local box
      # The chapter's text starts with its title line (the passage field
      # holds that title alone).
      box=$(a11y text text $'Genesis 1\n' 30) || fail "the reader tab shows no chapter; shown: $(shown_nodes)"
      expect_drawn "$box" "the chapter Genesis 1"
      ;;
  esac
  a11y gone label "Choose tab type" 5 || fail "the kind picker still shows over the $1 tab"
}

# The doors, one kind each.
by_pointer() {
  open_tab_by pointer "$1"
  expect_body "$1"
}
by_keys() {
  open_tab_by keys "$1" "$2"
  expect_body "$1"
}
by_palette() {
  open_tab_by palette "$1"
  expect_body "$1"
}

start_app
win=$(app_window 30)
xdotool windowsize "$win" 1280 720
focus_window

tabs=1
if [ "$tour" = tour ]; then
  # The tour's pending tab: "Next" on the first card, the highlighted
  # new-tab button, then the picker it opened, by keys (the tour's layer
  # takes every click but the button's); "Close" ends the tour and leaves
  # the tab whose kind was chosen.
  click_node "push button" "Next"
  xdotool mousemove $(a11y find "push button" "New tab menu (Ctrl+N)" 10) click 1
  expect_title "New tab — Lumenar" 10
  expect_node "push button" "Reading tracker" "the tour's new tab shows no kind picker"
  tab_to_tile tracker
  chord Return
  expect_title "Tracker — Lumenar" 10
  click_node "push button" "Close"
  a11y gone "push button" "Next" 10 || fail "the tour did not end"
  expect_body tracker
  chord ctrl+Page_Up
  tabs=2
fi
expect_body "$first"

kinds="tracker search reader"
[ "$tour" = tour ] && kinds=""
for kind in $kinds; do
  by_pointer "$kind"
  shot "tab-bodies-$first-first-$folder-$kind-by-pointer"
  # Return on one kind, space on the next, both on a tile.
  if [ "$kind" = search ]; then by_keys "$kind" space; else by_keys "$kind" Return; fi
  by_palette "$kind"
  tabs=$((tabs + 4))
done

# Control+T opens a search tab.
chord ctrl+t
expect_body search
tabs=$((tabs + 1))

# Closing every tab leaves a fresh pending tab, whose picker gives a
# tracker tab.
for ((i = 0; i < tabs; i++)); do chord ctrl+w; done
expect_title "New tab — Lumenar" 20
expect_node "push button" "Reading tracker" "the last tab closed leaves no kind picker"
tab_to_tile tracker
chord space
expect_body tracker
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
