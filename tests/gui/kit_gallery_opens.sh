#!/usr/bin/env bash
# The gallery opens a page in its own titled window, which a screen reader
# finds by that title; without a page it lists the pages and ends with
# status 2.
set -u
gallery="$1"
. "$(dirname "$0")/lib/gui.sh"

"$gallery" >"$work/usage.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "without --page the gallery ended with $status"
grep -q "^pages:.* blank" "$work/usage.log" || fail "the page list does not name blank"

start_gallery blank --preset=ink --appearance=dark
expect_node frame "Kit gallery: blank" "the gallery's window is not on the accessibility bus"
echo "ok"
