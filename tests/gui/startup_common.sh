# Shared by the start-up GUI tests: the program with the real library and a
# small factory content folder beside it.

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
