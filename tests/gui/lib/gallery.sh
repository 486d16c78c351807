# The kit gallery ($gallery): every piece of the UI kit alone on a page of
# its own, in a window titled "Kit gallery: <page>".

# Starts the gallery on page $1 with the further arguments and waits for
# its window; sets gallery_pid and win.
start_gallery() {
  local page="$1"
  shift
  "$gallery" --page="$page" "$@" >"$work/gallery.log" 2>&1 &
  gallery_pid=$!
  started+=("$gallery_pid")
  win=$(find_windows "Kit gallery: $page" 20 | head -n 1) || fail "no gallery window for $page"
  [ -n "$win" ] || fail "no gallery window for $page"
}

# The gallery's visible windows: only its main one, never a dialog window.
count_gallery_windows() {
  xdotool search --onlyvisible --pid "$gallery_pid" 2>/dev/null | wc -l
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
