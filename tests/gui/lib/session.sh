# A test's session: a display is required (else the test is skipped), a
# home and a work folder of its own, every process started killed on exit,
# the accessibility bus of its own, failures that name what was expected,
# waits on states; the program's bundle, its start, its window, its end.

if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: run under xvfb-run (scripts/test does)"
  exit 77
fi
export GDK_BACKEND=x11

work="$(mktemp -d)"
# A home of its own, so that no test reads or writes the user's data folder.
export HOME="$work/home"
mkdir -p "$HOME"
data_root="$HOME/.local/share/lumenar"
started=()
cleanup() {
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${started[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The programs talk to the accessibility bus, which a11y.py reads. That bus
# listens on a socket under XDG_RUNTIME_DIR, else at one fixed path under
# the user's own home, which every session of the user shares: a test in
# another session beside this one would take that socket over, and a11y.py
# would reach a foreign bus, or none. Its own folder, told to the session
# bus first, which starts the accessibility bus.
unset NO_AT_BRIDGE
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
dbus-send --session --type=method_call --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:XDG_RUNTIME_DIR,$XDG_RUNTIME_DIR"

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do
    [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
}

# Runs the command until it succeeds, at most $1 seconds; fails the test
# with $2 when it never does. What GUI tests wait for is a state (a file
# written, a window, a node shown or gone), never a time: a loaded machine
# only makes the wait longer.
wait_until() {
  local seconds="$1" message="$2" deadline
  shift 2
  deadline=$((SECONDS + ${seconds%.*} + 1))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message (after ${seconds} s)"
    sleep 0.1
  done
}

# Prints the output of the command once two reads in a row, 0.2 s apart,
# agree and are not empty (a window or a view that has stopped moving), at
# most $1 seconds; returns 1, printing the last read, when it never does.
settled() {
  local seconds="$1" previous="" current deadline
  shift
  deadline=$((SECONDS + ${seconds%.*} + 1))
  while :; do
    current="$("$@" 2>/dev/null)"
    if [ -n "$current" ] && [ "$current" = "$previous" ]; then
      echo "$current"
      return 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$current"
      return 1
    fi
    previous="$current"
    sleep 0.2
  done
}

# A bundle in $work/bundle: the program, its icon, and the given library as
# lib/libapp.so (none when empty).
make_bundle() {
  local program="$1" library="$2"
  mkdir -p "$work/bundle"
  cp "$program" "$work/bundle/lumenar"
  [ -f "$(dirname "$program")/app_icon.png" ] && cp "$(dirname "$program")/app_icon.png" "$work/bundle/"
  if [ -n "$library" ]; then
    mkdir -p "$work/bundle/lib"
    cp "$library" "$work/bundle/lib/libapp.so"
  fi
}

# The bundle with lib/libapp.so, the library's assets in data/ and the test
# documents (or the folder $2) as its content/.
make_app_bundle() {
  local program="$1" content="${2:-$gui_tests/data/content}"
  make_bundle "$program" "$(dirname "$program")/lib/libapp.so"
  [ -d "$(dirname "$program")/data" ] && cp -r "$(dirname "$program")/data" "$work/bundle/data"
  cp -r "$content" "$work/bundle/content"
}

# The bundle with the real library, its assets and the factory content.
make_factory_bundle() {
  local program="$1"
  make_app_bundle "$program" "$(dirname "$program")/content"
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

# The values of keys of settings.json, as JSON texts on one line (one
# interpreter start for all: on a loaded machine each takes seconds).
settings() {
  python3 -c 'import json,sys; s=json.load(open(sys.argv[1])); print(*(json.dumps(s.get(k)) for k in sys.argv[2:]))' \
    "$data_root/conf/settings.json" "$@"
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

# Settings before the first start, as JSON members ("ui.locale": "fr", ...),
# with the appearance of LUMENAR_SHOT_APPEARANCE when it is set.
preset_settings() {
  mkdir -p "$data_root/conf"
  local members="$*"
  [ -n "${LUMENAR_SHOT_APPEARANCE:-}" ] && members="\"theme.appearance\": \"$LUMENAR_SHOT_APPEARANCE\"${members:+, $members}"
  echo "{$members}" >"$data_root/conf/settings.json"
}

# With LUMENAR_SHOT_APPEARANCE (light or dark), the pictures show that
# appearance.
preset_appearance() {
  [ -n "${LUMENAR_SHOT_APPEARANCE:-}" ] || return 0
  mkdir -p "$data_root/conf"
  echo "{\"theme.appearance\": \"$LUMENAR_SHOT_APPEARANCE\"}" >"$data_root/conf/settings.json"
}

# The program that start_app starts: the bundle's, unless a test names
# another (an installed one).
app_program="$work/bundle/lumenar"

# Starts the program with the arguments given; sets app.
start_app() {
  "$app_program" "$@" >>"$work/app.log" 2>&1 &
  app=$!
  started+=("$app")
}

# The workspace's window title: the active tab's label, " — " and the product
# name (the product name alone without a tab).
app_title_pattern='(.+ — )?Lumenar'

# The visible windows named exactly $1, waiting up to $2 seconds for one.
find_windows() {
  timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null
}

# The one visible window of the program, within $1 seconds.
app_window() {
  local windows
  windows=$(find_windows "$app_title_pattern" "$1") || fail "no window titled Lumenar appeared"
  [ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "more than one window: $windows"
  echo "$windows"
}

# Waits for the process to end, at most $2 seconds; sets status to its exit
# status, or to "timeout". (Not in a subshell: only this shell can wait.)
wait_for_exit() {
  local pid="$1" seconds="$2" i
  status=timeout
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return
    fi
    sleep 0.1
  done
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

# Whether the program's single-instance name is held on the session bus.
app_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.lumenar.Lumenar 2>/dev/null | grep -q 'boolean true'
}
app_name_free() { ! app_name_owned; }

# Ends the program ($app) with SIGTERM and waits, at most 20 s, until it has
# ended and the bus has let go of its name: a program started before that
# would hand its start to the dying one and end at once.
stop_app() {
  kill "$app" 2>/dev/null
  wait_for_exit "$app" 20
  [ "$status" != timeout ] || fail "the program did not end on SIGTERM"
  wait_until 20 "the program's name stayed on the session bus after it ended" app_name_free
}

# Whether a window manager runs on the display (it names its check window
# on the root window).
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# Moves the test onto a display of its own ($DISPLAY from then on) with a
# real window manager (openbox) on it, for the tests of window behaviour.
# The shared display of the other tests has none: there it would also place,
# decorate and focus the windows of the tests running beside this one.
own_display_with_window_manager() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display.number" >"$work/xvfb.log" 2>&1 &
  started+=("$!")
  has_number() { [ -s "$work/display.number" ]; }
  wait_until 20 "no display of its own started" has_number
  export DISPLAY=":$(head -n 1 "$work/display.number")"
  # Services the session bus starts from now on (the accessibility bus)
  # come to this display.
  dbus-send --session --type=method_call --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:DISPLAY,$DISPLAY" 2>/dev/null
  openbox >"$work/openbox.log" 2>&1 &
  started+=("$!")
  window_manager=openbox
  wait_until 20 "the window manager did not start" window_manager_running
}
