# Shared by the start-up GUI tests: the program with the real library, a
# small factory content folder beside it, and looks at the window.

probe="$(dirname "$0")/image_probe.py"
data_root="$HOME/.local/share/lumenar"

# The bundle with lib/libapp.so, the library's assets in data/ and the test
# documents as its content/.
make_app_bundle() {
  local program="$1"
  make_bundle "$program" "$(dirname "$program")/lib/libapp.so"
  [ -d "$(dirname "$program")/data" ] && cp -r "$(dirname "$program")/data" "$work/bundle/data"
  cp -r "$(dirname "$0")/data/content" "$work/bundle/content"
}

start_app() {
  "$work/bundle/lumenar" "$@" >>"$work/app.log" 2>&1 &
  app=$!
  started+=("$app")
}

# The one visible window titled Lumenar, within $1 seconds.
app_window() {
  local windows
  windows=$(find_windows Lumenar "$1") || fail "no window titled Lumenar appeared"
  [ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "more than one window: $windows"
  echo "$windows"
}

# A picture of the screen in $work/$1.png once drawing has settled.
screenshot() {
  sleep 0.5
  import -window root "$work/$1.png" || fail "could not take a screenshot"
  [ -n "${LUMENAR_GUI_SHOTS:-}" ] && cp "$work/$1.png" "$LUMENAR_GUI_SHOTS/$(basename "$0" .sh)-$1.png"
}

# Like bbox, on fresh pictures taken until the box shows or $7 tries pass: a
# loaded machine may draw the window's content a little after it appears.
bbox_wait() {
  local tries="$7" box
  for _ in $(seq 1 "$tries"); do
    screenshot "$1"
    box=$(bbox "$1" "$2" "$3" "$4" "$5" "$6") && { echo "$box"; return 0; }
  done
  return 1
}

# Takes picture $1 again until the check (the remaining arguments, a command)
# passes or $2 tries pass; the last picture stays for the checks that follow.
screenshot_until() {
  local name="$1" tries="$2"
  shift 2
  for _ in $(seq 1 "$tries"); do
    screenshot "$name"
    "$@" >/dev/null && return 0
  done
  return 0
}

pixel() { python3 "$probe" pixel "$work/$1.png" "$2" "$3"; }
bbox() { python3 "$probe" bbox "$work/$1.png" "$2" "$3" "$4" "$5" "$6"; }

# Whether pixel $2,$3 of picture $1 is within $5 of colour "$4" ("R G B").
near() {
  local actual r g b tr tg tb
  actual=$(pixel "$1" "$2" "$3")
  read -r r g b <<<"$actual"
  read -r tr tg tb <<<"$4"
  local tol="$5"
  (( r - tr <= tol && tr - r <= tol && g - tg <= tol && tg - g <= tol && b - tb <= tol && tb - b <= tol )) ||
    { echo "pixel $2,$3 is $actual, not $4"; return 1; }
}

# The value of a key of settings.json, as JSON text.
setting() {
  python3 -c 'import json,sys; v=json.load(open(sys.argv[1])).get(sys.argv[2]); print(json.dumps(v))' \
    "$data_root/conf/settings.json" "$1"
}
