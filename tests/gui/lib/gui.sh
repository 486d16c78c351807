# The GUI tests' library: a test sources this file alone,
#   . "$(dirname "$0")/lib/gui.sh"
# and then reads as the steps a person takes: start the program in a home
# of its own (session.sh), press keys, type and click (drive.sh), and look
# at what a person or a screen reader gets: the accessibility tree, the
# screen, the clipboard, the files (read.sh). The steps of one screen that
# several tests take live beside them (shell, search, reader, tracker,
# download, gallery). Every function is defined once in the library, and no
# test defines one of its names again (library_defines_each_function_once.sh
# checks both).

# Sourced once.
[ -n "${gui_library_loaded:-}" ] && return
gui_library_loaded=1

# The library's folder, the tests' folder and the source tree's root.
gui_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
gui_tests="$(dirname "$gui_lib")"
source_root="$(cd "$gui_tests/../.." && pwd)"

for part in session drive read shell search reader tracker download gallery; do
  . "$gui_lib/$part.sh"
done
unset part
