# Shared by the start-up GUI tests: the program with the real library and a
# small factory content folder beside it.

# Sourced once, whichever of the other common files brings it in.
[ -n "${startup_common_loaded:-}" ] && return
startup_common_loaded=1

data_root="$HOME/.local/share/lumenar"

# The bundle with lib/libapp.so, the library's assets in data/ and the test
# documents as its content/.
make_app_bundle() {
  local program="$1" content="${2:-$(dirname "$0")/data/content}"
  make_bundle "$program" "$(dirname "$program")/lib/libapp.so"
  [ -d "$(dirname "$program")/data" ] && cp -r "$(dirname "$program")/data" "$work/bundle/data"
  cp -r "$content" "$work/bundle/content"
}

# The folder of the resources (content/, data/, app_icon.png) of the
# installed program $1: beside the program when it holds content/, else
# share/lumenar under the prefix of its bin/ link.
installed_resources() {
  local link="$1" folder
  folder="$(dirname "$(readlink -f "$link")")"
  if [ -d "$folder/content" ]; then
    echo "$folder"
  else
    echo "$(dirname "$(dirname "$link")")/share/lumenar"
  fi
}

# The program that start_app starts: the bundle's, unless a test names
# another (an installed one).
app_program="$work/bundle/lumenar"

start_app() {
  "$app_program" "$@" >>"$work/app.log" 2>&1 &
  app=$!
  started+=("$app")
}

# The workspace's window title: the active tab's label, " — " and the product
# name (the product name alone without a tab).
app_title_pattern='(.+ — )?Lumenar'

# The one visible window of the program, within $1 seconds.
app_window() {
  local windows
  windows=$(find_windows "$app_title_pattern" "$1") || fail "no window titled Lumenar appeared"
  [ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "more than one window: $windows"
  echo "$windows"
}

# The values of keys of settings.json, as JSON texts on one line (one
# interpreter start for all: on a loaded machine each takes seconds).
settings() {
  python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print(*(json.dumps(s.get(k)) for k in sys.argv[2:]))' \
    "$data_root/conf/settings.json" "$@"
}

# Waits for process $1, which moved the data folder, to end with status 0
# and for the program it started to show its window; sets win and second
# (the new process, killed on exit).
wait_for_relaunch() {
  local first="$1"
  wait_for_exit "$first" 40
  [ "$status" = 0 ] || fail "the moving process ended with status $status"
  win=$(app_window 30)
  second=$(xdotool getwindowpid "$win") || fail "the new window names no process"
  started+=("$second")
  [ "$second" != "$first" ] || fail "the window still belongs to the first process"
}

# Marks the first-run tour as seen in settings.json (made if missing), for
# tests about other screens: the tour holds the workspace's keys and covers
# its controls while it runs. More pairs of key and JSON value may follow.
tour_seen() {
  mkdir -p "$data_root/conf"
  python3 -c 'import json,os,sys
p=sys.argv[1]; s=json.load(open(p)) if os.path.exists(p) else {}
s["tour.workspaceIntroSeen"]=True
for k,v in zip(sys.argv[2::2],sys.argv[3::2]): s[k]=json.loads(v)
json.dump(s,open(p,"w"))' "$data_root/conf/settings.json" "$@"
}

# Whether the program's single-instance name is held on the session bus.
app_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.lumenar.Lumenar 2>/dev/null | grep -q 'boolean true'
}

# Ends the program ($app) with SIGTERM and waits, at most 20 s, until it has
# ended and the bus has let go of its name: a program started before that
# would hand its start to the dying one and end at once.
stop_app() {
  kill "$app" 2>/dev/null
  wait_for_exit "$app" 20
  [ "$status" != timeout ] || fail "the program did not end on SIGTERM"
  app_name_free() { ! app_name_owned; }
  wait_until 20 "the program's name stayed on the session bus after it ended" app_name_free
}
