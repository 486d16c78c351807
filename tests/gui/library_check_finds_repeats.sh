#!/usr/bin/env bash
# The library check fails, naming each, on a function the library defines
# twice, on a test that defines a library function again, and on a test
# that sources another file than the library's entry; a folder without
# these passes.
set -u
check="$(dirname "$0")/library_defines_each_function_once.sh"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/lib"
entry='. "$(dirname "$0")/lib/gui.sh"'
printf '%s\n' 'for part in drive read; do . "$gui_lib/$part.sh"; done' >"$folder/lib/gui.sh"
printf '%s\n' 'click_at() { :; }' 'type_text() {' '  :' '}' >"$folder/lib/drive.sh"
printf '%s\n' 'expect_node() { :; }' >"$folder/lib/read.sh"
printf '%s\n' '#!/usr/bin/env bash' "$entry" 'own_step() { click_at 1 2; }' >"$folder/good.sh"

out=$(bash "$check" "$folder") || { echo "FAIL: a sound folder did not pass: $out"; exit 1; }

printf '%s\n' '  function type_text () { :; }' >>"$folder/lib/read.sh"
printf '%s\n' '#!/usr/bin/env bash' "$entry" '. "$(dirname "$0")/old_common.sh"' 'click_at() { :; }' >"$folder/bad.sh"
out=$(bash "$check" "$folder") && { echo "FAIL: the check passed a folder with repeats"; exit 1; }
expected="FAIL: type_text is defined more than once in the library: lib/drive.sh:2 lib/read.sh:2 
FAIL: bad.sh:4 defines click_at, which the library defines
FAIL: bad.sh:3 sources something other than the library's entry: . \"\$(dirname \"\$0\")/old_common.sh\""
[ "$out" = "$expected" ] || { printf 'FAIL: the check said\n%s\nnot\n%s\n' "$out" "$expected"; exit 1; }
echo "ok"
