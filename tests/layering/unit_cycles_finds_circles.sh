#!/usr/bin/env bash
# The circle check passes a folder whose units depend one way, and fails,
# naming what closes each circle, on two headers that include each other, on
# two sources that call each other through declarations of their own, and on
# a header whose function another unit defines while including it.
set -u
check="$(dirname "$0")/../../scripts/unit-cycles"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/ui" "$folder/calls" "$folder/sheet"
printf '%s\n' '#pragma once' '#include "ui/panel.h"' >"$folder/ui/window.h"
printf '%s\n' '#include "ui/window.h"' '#include "ui/panel.h"' >"$folder/ui/window.cpp"
printf '%s\n' '#pragma once' 'int panelWidth();' >"$folder/ui/panel.h"
printf '%s\n' '#include "ui/panel.h"' 'int panelWidth() { return 1; }' >"$folder/ui/panel.cpp"
printf '%s\n' 'int ask();' 'int answer() { return 42; }' >"$folder/calls/server.cpp"
printf '%s\n' 'int ask() { return 1; }' >"$folder/calls/client.cpp"
printf '%s\n' '#pragma once' 'int rowCount();' >"$folder/sheet/rows.h"
printf '%s\n' '#include "sheet/rows.h"' 'int rowCount() { return 3; }' >"$folder/sheet/rows.cpp"
printf '%s\n' '#pragma once' '#include "sheet/rows.h"' >"$folder/sheet/table.h"

out=$(python3 "$check" "$folder") || { echo "FAIL: a folder without circles did not pass: $out"; exit 1; }

printf '%s\n' '#pragma once' '#include "window.h"' >"$folder/ui/panel.h"
printf '%s\n' '#include <vector>' '' 'int answer();' 'int ask() { return answer(); }' >"$folder/calls/client.cpp"
printf '%s\n' '#include "sheet/table.h"' '' 'int rowCount() { return 3; }' >"$folder/sheet/table.cpp"
rm "$folder/sheet/rows.cpp"
out=$(python3 "$check" "$folder") && { echo "FAIL: the check passed a folder with circles"; exit 1; }
expected="units in a circle: calls/client, calls/server
  calls/client.cpp:3 declares answer, defined at calls/server.cpp:2
  calls/server.cpp:1 declares ask, defined at calls/client.cpp:4
units in a circle: sheet/rows, sheet/table
  sheet/rows.h:2 declares rowCount, defined at sheet/table.cpp:3
  sheet/table.h:2 includes sheet/rows.h
units in a circle: ui/panel, ui/window
  ui/panel.h:2 includes window.h
  ui/window.cpp:2 includes ui/panel.h"
[ "$out" = "$expected" ] || { printf 'FAIL: the check said\n%s\nnot\n%s\n' "$out" "$expected"; exit 1; }
echo "ok"
