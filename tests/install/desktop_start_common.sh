# Shared by the tests that start an installed program as a person does, from
# its desktop entry: the program's home is $HOME, its data root the standard
# folder in it. Source the GUI tests' library
# (tests/gui/lib/gui.sh) first.

# Starts the desktop entry $1 with gio, which runs its Exec line with the
# PATH given in $2, and waits for the window; sets win and app (the
# program's process, ended on exit).
start_from_desktop_entry() {
  local entry="$1" path="$2"
  PATH="$path" gio launch "$entry" >>"$work/app.log" 2>&1 || fail "gio launch $entry failed"
  win=$(app_window 30)
  app=$(xdotool getwindowpid "$win") || fail "the window names no process"
  started+=("$app")
}

# The window's icon, as xprop prints _NET_WM_ICON: empty when it has none.
window_icon_of() { xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | grep -F '=' || true; }

# What a first start from the resources $1 leaves in the data root: every
# factory document copied, the window icon set, and the icon of the theme
# copied from the library's graphics into the cache; nothing said about an
# icon that could not be found or loaded.
check_first_start() {
  local resources="$1" shipped relative
  [ -d "$resources/content/bibles" ] || fail "no factory content in $resources"
  while IFS= read -r shipped; do
    relative="${shipped#"$resources/content/"}"
    cmp -s "$shipped" "$data_root/$relative" || fail "$relative was not copied into the data root"
  done < <(find "$resources/content" -type f)
  has_icon() { [ -n "$(window_icon_of "$win")" ]; }
  wait_until 20 "the window shows no icon" has_icon
  cached_icon() { cmp -s "$resources/data/assets/graphics/lumenar_app_icon.png" "$data_root/cache/app-icon-spring.png"; }
  wait_until 20 "the theme's icon was not copied from $resources/data/assets/graphics" cached_icon
  ! grep -iE "icon|pixbuf" "$work/app.log" || fail "the program could not find or load an icon"
}

# Ends the program that start_from_desktop_entry started and waits, at most
# 20 s, until it is gone (it is no child of this shell, which cannot wait for
# it).
stop_started_program() {
  kill "$app" 2>/dev/null
  program_gone() { ! kill -0 "$app" 2>/dev/null; }
  wait_until 20 "the program did not end on SIGTERM" program_gone
}
