# The search tab of the real program with the factory editions, read as a
# screen reader reads it: the query field named by its hint, the summary
# line, the results list's rows with their selected and focused states, the
# buttons and chips of the query bar with theirs.

# The names the English interface gives; a test in another language sets
# its own before it reads the tab.
hint="Search terms, references"
results_list="Search results"
back_button="Previous search" forward_button="Next search"
run_button="Run search"
# The summary line starts so in every language ("12 verses found …",
# "12 versets trouvés …").
summary_pattern='^[0-9]+ vers'

# The factory bundle, with the factory editions copied into the data
# folder's bibles/ so that a test can lay files of its own beside them.
make_search_bundle_with_bibles() {
  make_factory_bundle "$1"
  mkdir -p "$data_root/bibles"
  cp "$work/bundle/content/bibles/"*.ormax "$data_root/bibles/"
}

# Starts the program and waits for its window (win).
start_search_app() {
  tour_seen
  start_app "$@"
  win=$(app_window 30)
}

# Types "light" as soon as the window shows and waits for its verses: the
# sound editions answer whatever else lies in bibles/.
search_finds_verses_at_once() {
  wait_drawn
  type_text "light"
  keys Return
  wait_shown 30 "no verses were found for 'light'" summary_ends ": light"
}

# What the tab shows now, in short, for failure messages: the focus, the
# field, the summary and the other texts, the controls with their states,
# the rows in view.
tab_now() {
  echo "focus: $(a11y focused)"
  a11y survey "text,label,push button,toggle button,combo box,page tab,list box,list item,menu item,check menu item" 5 |
    awk -F'|' '{ name = length($2) > 60 ? substr($2, 1, 60) "…" : $2
                 states = ""
                 n = split($7, s, " ")
                 for (i = 1; i <= n; i++) if (s[i] ~ /^(selected|focused|checked|busy)$/ || (s[i] == "sensitive")) states = states " " s[i]
                 printf "%s|%s|%s%s\n", $1, name, states, ($9 != "" ? "|" $9 : "") }'
}

# Runs the command until it succeeds, at most $1 seconds; fails with $2 and
# what the tab shows then.
wait_shown() {
  local seconds="$1" message="$2" deadline
  shift 2
  deadline=$((SECONDS + seconds + 1))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message (after $seconds s); the tab shows:
$(tab_now)"
    sleep 0.1
  done
}

# Whether the tab and the window are titled $1 (the workspace's tab takes
# the query).
titled() {
  a11y names "page tab" 1 2>/dev/null | grep -qxF -- "$1" && [ "$(xdotool getwindowname "$win")" = "$1 — Lumenar" ]
}

# The query field's text.
query_text() { a11y survey text 5 | awk -F'|' -v h="$hint" '$2 == h' | head -n 1 | cut -d'|' -f9-; }
query_is() { [ "$(query_text)" = "$1" ]; }

# The summary line ("12 verses found (30 keyword occurrences) in 0.01 sec.:
# loved"), nothing when none is shown.
summary_line() { a11y names label 5 2>/dev/null | grep -E "$summary_pattern" | head -n 1; }
summary_ends() { [[ "$(summary_line)" == *"$1" ]]; }
summary_matches() { summary_line | grep -qE "$1"; }

# Whether a label of exactly that text is shown (the results area's
# "No verses matched.").
label_shown() { a11y names label 5 2>/dev/null | grep -qxF -- "$1"; }
# Whether a walk of the whole tree found no such node: a walk that could not
# read it whole proves nothing.
gone() { a11y gone "$1" "$2" 0 2>/dev/null; }

# Whether the node with the keyboard focus has role $1 and a name starting
# with $2.
focus_starts() { a11y focused | grep -q "^$1|$2"; }
focus_in_query() { focus_starts text "$hint"; }
focus_in_results() { focus_starts "list item" ""; }

# The shown node of role $1 named $2, as "x y width height", waiting up to
# $3 seconds (none: one look).
place_of() { a11y place "$1" "$2" "${3:-0}" 2>/dev/null; }
shows() { [ -n "$(place_of "$1" "$2" "${3:-0}")" ]; }

# "back forward": 1 for each history button that can be pressed, 0 for one
# greyed out.
history_now() {
  a11y survey "push button" 5 | awk -F'|' -v b="$back_button" -v f="$forward_button" '
    $2 == b { back = ($7 ~ /(^| )sensitive( |$)/) ? 1 : 0 }
    $2 == f { forward = ($7 ~ /(^| )sensitive( |$)/) ? 1 : 0 }
    END { print back " " forward }'
}
history_is() { [ "$(history_now)" = "$1" ]; }

# The options row: "combine|affix|flags", the two menus' buttons as they
# read (the first two buttons after the run button) and the three chips'
# checked states in order ("101").
options_now() {
  a11y survey "push button,toggle button" 5 | awk -F'|' -v run="$run_button" '
    $1 == "push button" && $2 == run { after = 1; next }
    after && $1 == "push button" && n < 2 { menu[n++] = $2; next }
    after && $1 == "toggle button" && c < 3 { flags = flags (($7 ~ /(^| )checked( |$)/) ? 1 : 0); c++ }
    END { print menu[0] "|" menu[1] "|" flags }'
}
options_are() { [ "$(options_now)" = "$1" ]; }
# Whether the options row reads, whole, otherwise than $1.
options_differ() {
  local now
  now=$(options_now)
  [[ "$now" =~ ^[^|]+\|[^|]+\|[01]{3}$ ]] && [ "$now" != "$1" ]
}

# Whether the results list is shown and not busy (no search under way).
results_idle() {
  a11y survey "list box" 5 2>/dev/null | awk -F'|' -v n="$results_list" '
    $2 == n { shown = 1; if ($7 ~ /(^| )busy( |$)/) busy = 1 }
    END { exit !(shown && !busy) }'
}

# The result rows in view, in order, one a line:
# "name|x|y|width|height|marks", the marks being "selected" and "focused"
# where they hold, joined by a comma.
rows() {
  a11y survey "list item" 5 "list box" "$results_list" 2>/dev/null | awk -F'|' '{
    marks = ""
    if ($7 ~ /(^| )selected( |$)/) marks = "selected"
    if ($7 ~ /(^| )focused( |$)/) marks = marks (marks != "" ? "," : "") "focused"
    print $2 "|" $3 "|" $4 "|" $5 "|" $6 "|" marks }'
}
row_names() { rows | cut -d'|' -f1; }
first_row() { row_names | head -n 1; }
first_row_is() { [ "$(first_row)" = "$1" ]; }
first_row_starts() { [[ "$(first_row)" == "$1"* ]]; }
# The references of the rows in view, one a line ("1 Kings 22:10").
row_references() { row_names | sed -E 's/^(([1-3] )?[^0-9]+ [0-9]+:[0-9]+).*/\1/'; }
# The rows' selection in view as "sel=1-3,5 focus=3": positions among the
# rows shown (from 0), runs of selected ones, the one with the focus.
marks_of() {
  awk -F'|' '
    { selected[NR - 1] = ($6 ~ /selected/); if ($6 ~ /focused/) focus = NR - 1 }
    END {
      out = ""
      for (i = 0; i < NR; i++) {
        if (!selected[i] || (i > 0 && selected[i - 1])) continue
        j = i
        while (j + 1 < NR && selected[j + 1]) j++
        out = out (out != "" ? "," : "") i (j > i ? "-" j : "")
      }
      print "sel=" out " focus=" (focus == "" ? "none" : focus)
    }'
}
row_marks() { rows | marks_of; }
marks_are() { [ "$(row_marks)" = "$1" ]; }
# The place to press row $1 (from 0, among those in view): in its reference,
# at half its height, as "x y" on the screen.
row_point() {
  rows | sed -n "$(($1 + 1))p" | awk -F'|' '$4 > 0 { print $2 + 60, $3 + int($5 / 2) }'
}
# Presses row $1 with button $3 (1 by default) and the modifier $2 held
# ("shift", "ctrl").
click_row() {
  local at mods="${2:-}"
  at=$(row_point "$1")
  [ -n "$at" ] || fail "no row $1 is in view; the tab shows:
$(tab_now)"
  # shellcheck disable=SC2086
  pointer_to $at
  [ -n "$mods" ] && xdotool keydown "$mods"
  xdotool click "${3:-1}"
  [ -n "$mods" ] && xdotool keyup "$mods"
  return 0
}

# Moves the pointer onto the centre of the shown node of role $1 named $2
# once it stands still, waiting up to 20 s for it.
hover_node() {
  local x y w h
  read -r x y w h <<<"$(settled 20 place_of "$1" "$2")"
  [ -n "${h:-}" ] || fail "no $1 '$2' came to stand; the tab shows:
$(tab_now)"
  pointer_to $((x + w / 2)) $((y + h / 2))
}
# Clicks it there: a menu that has just opened may still be placing its
# items.
press_node() {
  hover_node "$1" "$2"
  xdotool click 1
}
