#!/usr/bin/env bash
# `cmake --install` into a new home's ~/.local, as a person installs without
# root: the desktop entry names the program by its absolute path, so that it
# starts from the menu (gio launch) with a PATH that lacks ~/.local/bin; the
# resources stay beside the program, out of ~/.local/share/lumenar, which is
# that home's data folder; and the first start copies the factory content and
# finds its icons.
set -u
build="$1"
. "$(dirname "$0")/../gui/lib/gui.sh"
. "$(dirname "$0")/desktop_start_common.sh"

prefix="$HOME/.local"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
[ -e "$data_root" ] && fail "the install wrote into the data folder $data_root: $(ls -A "$data_root")"
entry="$prefix/share/applications/org.lumenar.Lumenar.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ "$exec_line" = "$prefix/bin/lumenar" ] || fail "the desktop entry starts '$exec_line', not $prefix/bin/lumenar"
resources="$(installed_resources "$prefix/bin/lumenar")"
[ "$resources" = "$(dirname "$(readlink -f "$prefix/bin/lumenar")")" ] || fail "the resources lie in $resources, not beside the program"

start_from_desktop_entry "$entry" /usr/bin:/bin
check_first_start "$resources"
stop_started_program
echo "ok"
