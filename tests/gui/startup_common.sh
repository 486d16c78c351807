# Shared by the start-up GUI tests: the program with the real library, a
# small factory content folder beside it, and looks at the window.

probe="$(dirname "$0")/image_probe.py"
data_root="$HOME/.local/share/lumenar"

# The bundle with lib/libapp.so and the test documents as its content/.
make_app_bundle() {
  local program="$1"
  make_bundle "$program" "$(dirname "$program")/lib/libapp.so"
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
