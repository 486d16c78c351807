# Shared by the GUI test drivers: a display is required (else the test is
# skipped), every process started is killed on exit, and failures name what
# was expected.

# Sourced once, whichever of the other common files brings it in.
[ -n "${gui_common_loaded:-}" ] && return
gui_common_loaded=1

if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: run under xvfb-run (scripts/test does)"
  exit 77
fi
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11

work="$(mktemp -d)"
# A home of its own, so that no test reads or writes the user's data folder.
export HOME="$work/home"
mkdir -p "$HOME"
started=()
cleanup() {
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${started[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do
    [ -f "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
}

# Runs the command until it succeeds, at most $1 seconds; fails the test
# with $2 when it never does. What GUI tests wait for is a state (a file
# written, a report line, a window, a node shown or gone), never a time: a
# loaded machine only makes the wait longer.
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

# Moves the pointer to x $1, y $2 of the screen and waits, at most 10 s,
# until it stands there. (xdotool's own --sync waits for a movement: with
# the pointer already at the place it held the test for many seconds.)
pointer_to() {
  local i at=""
  xdotool mousemove "$1" "$2"
  for ((i = 0; i < 100; i++)); do
    at=$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p')
    [ "$at" = "$1 $2" ] && return 0
    sleep 0.1
  done
  fail "the pointer did not reach $1 $2; it is at $at"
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

# The visible windows named exactly $1, waiting up to $2 seconds for one.
find_windows() {
  timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null
}

# Starts the kit gallery ($gallery) on page $1 with the further arguments,
# its standard output in $work/gallery.log, and waits for its window; sets
# gallery_pid and gallery_window.
start_gallery() {
  local page="$1"
  shift
  "$gallery" --page="$page" "$@" >"$work/gallery.log" 2>&1 &
  gallery_pid=$!
  started+=("$gallery_pid")
  gallery_window=$(find_windows "Kit gallery: $page" 20 | head -n 1) || fail "no gallery window for $page"
  [ -n "$gallery_window" ] || fail "no gallery window for $page"
}

# Waits up to $2 seconds for a line of the gallery's report that is exactly $1.
wait_for_report() {
  local line="$1" seconds="$2" i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qxF "$line" "$work/gallery.log" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for a line of the gallery's report that starts
# with $1 and prints the first such line; fails the wait when none comes.
report_starting_with() {
  local prefix="$1" seconds="$2" i line
  for ((i = 0; i < seconds * 10; i++)); do
    line="$(awk -v p="$prefix" 'index($0, p) == 1 { print; exit }' "$work/gallery.log")"
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The screen's pixels, as a checksum.
screen_sum() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }

# Window $1's pixels as a checksum once it shows more than one colour
# (something is drawn in it); nothing before.
drawn_sum() {
  local colours
  colours=$(import -window "$1" -format '%k' info: 2>/dev/null)
  [ "${colours:-0}" -gt 1 ] && import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum
}

# With LUMENAR_SHOTS set to a folder, a picture of the screen as $1.png,
# taken once the screen has stopped changing (a layer's entrance, a resize),
# or after 5 s when it does not (a blinking caret). Without it, nothing: the
# tests do not wait for a picture nobody takes.
shot() {
  [ -n "${LUMENAR_SHOTS:-}" ] || return 0
  mkdir -p "$LUMENAR_SHOTS"
  settled 5 screen_sum >/dev/null
  import -window root "$LUMENAR_SHOTS/$1${LUMENAR_SHOT_APPEARANCE:+-$LUMENAR_SHOT_APPEARANCE}.png"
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
