# Shared by the search tab's GUI tests: the real program with the factory
# editions, started in a new home with the search tab's report on standard
# error (one "search-tab <id> state …" line each time what it shows changes).
# The tests drive the standalone search page (tab id 0), which is the same
# tab body as a workspace search tab but names no workspace tab.

. "$(dirname "$0")/gui_common.sh"
. "$(dirname "$0")/startup_common.sh"

# The bundle with the real library, its assets and the factory content.
make_search_bundle() {
  local program="$1"
  make_app_bundle "$program" "$(dirname "$program")/content"
}

# The search bundle, with the factory editions copied into the data folder's
# bibles/ so that a test can lay files of its own beside them.
make_search_bundle_with_bibles() {
  make_search_bundle "$1"
  mkdir -p "$data_root/bibles"
  cp "$work/bundle/content/bibles/"*.ormax "$data_root/bibles/"
}

# Types "light" as soon as the window shows and waits for its verses: the
# sound editions answer whatever else lies in bibles/.
search_finds_verses_at_once() {
  type_text "light"
  keys Return
  wait_state "area=results" 30
  last_state | grep -qE 'summary=[0-9]+ verses found' || fail "no verses were found: $(last_state)"
}

# Settings before the first start, as JSON members ("ui.locale": "fr", ...).
preset_settings() {
  mkdir -p "$data_root/conf"
  local members="$*"
  [ -n "${LUMENAR_SHOT_APPEARANCE:-}" ] && members="\"theme.appearance\": \"$LUMENAR_SHOT_APPEARANCE\"${members:+, $members}"
  echo "{$members}" >"$data_root/conf/settings.json"
}

start_search_app() {
  tour_seen
  LUMENAR_TEST_SEARCH_REPORT=1 start_app "$@"
  win=$(app_window 30)
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

# The tab's title as the report gives it: the standalone page never sets one.
expected_title() {
  if grep -q '^search-tab 0 ' "$work/app.log"; then echo ""; else echo "$1"; fi
}

# The newest state line of the tab.
last_state() { grep '^search-tab [0-9]* state ' "$work/app.log" | tail -n 1; }

# Waits up to $3 seconds for what command $1 prints to hold the fixed text
# $2; $4 names what is waited for in the failure.
wait_printed() {
  local reader="$1" text="$2" seconds="$3" i
  for ((i = 0; i < seconds * 10; i++)); do
    "$reader" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "$4 never showed '$text'; last: $("$reader")"
}

# Waits up to $3 seconds for command $1 to print something for the name $2;
# $4 is the failure's message, followed by what command $5 (if any) prints
# at that moment.
wait_found() {
  local finder="$1" name="$2" seconds="$3" i
  for ((i = 0; i < seconds * 10; i++)); do
    [ -n "$("$finder" "$name")" ] && return 0
    sleep 0.1
  done
  fail "$4${5:+$("$5")}"
}

# Waits up to $2 seconds for the newest state line to hold the fixed text $1.
wait_state() { wait_printed last_state "$1" "$2" "the search tab"; }

wait_line() {
  local text="$1" seconds="$2" i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qF -- "$text" "$work/app.log" && return 0
    sleep 0.1
  done
  fail "no line '$text' came"
}

keys() { xdotool windowfocus --sync "$win" key --delay 60 "$@"; }
type_text() { xdotool windowfocus --sync "$win" type --delay 40 "$1"; }
# Clears the query field (the caret is in it) and types the text.
type_query() {
  keys ctrl+a BackSpace
  type_text "$1"
}
# The centre of a control ("query", "combine", "book43", ...) from the
# tab's newest layout line, as "x y" in window coordinates.
pos() {
  grep '^search-tab [0-9]* layout' "$work/app.log" | tail -n 1 | tr ' ' '\n' | awk -F'[=,]' -v n="$1" '$1 == n { print $2, $3 }'
}
# Waits up to $2 seconds for the control to be shown.
wait_pos() { wait_found pos "$1" "$2" "the control $1 never showed"; }
click_on() {
  wait_pos "$1" 10
  # shellcheck disable=SC2046
  click_at $(pos "$1")
}
hover_on() {
  wait_pos "$1" 10
  # shellcheck disable=SC2046
  move_to $(pos "$1")
}
click_at() { pointer_to $((X + $1)) $((Y + $2)) && xdotool click 1; }
move_to() { pointer_to $((X + $1)) $((Y + $2)); }

# The results area's report ("search-results <id> state …" and "… places …").
last_results() { grep '^search-results [0-9]* state ' "$work/app.log" | tail -n 1; }
wait_results() { wait_printed last_results "$1" "$2" "the results"; }
# The centre of a place of the results ("row3", "col-en.web", "item:Copy verse",
# …) from the newest places line, as "x y" in window coordinates.
results_pos() {
  grep '^search-results [0-9]* places' "$work/app.log" | tail -n 1 | sed 's/ \([^ =]*\)=/\n\1=/g' |
    awk -v n="$1" 'index($0, n "=") == 1 { split(substr($0, length(n) + 2), p, ","); print p[1], p[2] }'
}
last_places() { grep '^search-results [0-9]* places' "$work/app.log" | tail -n 1; }
wait_results_pos() { wait_found results_pos "$1" "$2" "the results never showed $1; last: " last_places; }
# Clicks a place of the results with the modifiers given ("shift", "ctrl").
click_results() {
  local place="$1" mods="${2:-}" x y
  wait_results_pos "$place" 10
  read -r x y <<<"$(results_pos "$place")"
  pointer_to $((X + x)) $((Y + y))
  [ -n "$mods" ] && xdotool keydown "$mods"
  xdotool click "${3:-1}"
  [ -n "$mods" ] && xdotool keyup "$mods"
  return 0
}
