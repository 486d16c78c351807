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
