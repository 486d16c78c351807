# The tracker tab of the real program in a new home whose first tab is the
# tracker, over the fixture trackers/ folder.

# The data folder with the fixture trackers and settings.json holding the
# first tab's kind (the tour and the update question answered, so that
# nothing covers the tab), the appearance of LUMENAR_SHOT_APPEARANCE and the
# pairs "key=json-value" given.
prepare_tracker_home() {
  mkdir -p "$data_root/conf" "$data_root/trackers"
  cp "$gui_tests/data/trackers/"*.ormax "$data_root/trackers/"
  python3 - "$data_root/conf/settings.json" "${LUMENAR_SHOT_APPEARANCE:-}" "$@" <<'PY'
import json, sys
path, appearance, pairs = sys.argv[1], sys.argv[2], sys.argv[3:]
s = {"workspace.defaultTabKind": "tracker", "appUpdate.checkConsent": "disabled", "tour.workspaceIntroSeen": True}
if appearance:
    s["theme.appearance"] = appearance
for pair in pairs:
    key, value = pair.split("=", 1)
    s[key] = json.loads(value)
json.dump(s, open(path, "w"))
PY
}

# Waits up to $3 seconds for the tracker file $1 (in trackers/) to hold
# the text $2.
wait_file_holds() {
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    grep -qF -- "$2" "$data_root/trackers/$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "trackers/$1 does not hold '$2':"$'\n'"$(cat "$data_root/trackers/$1" 2>&1)"
}

# Starts the program and waits for its tracker list (the add button whose
# tooltip is $1).
start_tracker_app() {
  start_app
  win=$(app_window 30)
  expect_node "push button" "$1" "the tracker list did not appear"
  # Keys go to the window that has the input focus; no window manager
  # gives it here.
  xdotool windowfocus --sync "$win"
}

# The program's bundle (made once, of $program), a new data folder
# (prepare_tracker_home with the pairs after $1) and the program started on
# it, its tracker list shown with the add button whose tooltip is $1.
open_tracker_tab() {
  [ -x "$work/bundle/lumenar" ] || make_app_bundle "$program"
  prepare_tracker_home "${@:2}"
  start_tracker_app "$1"
}
