#!/usr/bin/env bash
# A page of text pasted into the query field, as a person pastes it (the
# clipboard, Ctrl+V), in the real program over the factory editions: the
# field keeps the first 10,000 characters, the control characters the paste
# brought (escape, backspace, tab, line breaks, delete, a C1 control) stand
# as spaces, the search finds the verses of its words, the summary line and
# the tab's title stay one line and the window keeps its size. Then the
# field still answers keys. All read from the accessibility tree, the
# window's geometry and its size hints.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

hint="Search terms, references"
make_factory_bundle "$program"
tour_seen
start_app
win=$(app_window 30)
geometry() { xdotool getwindowgeometry "$win" | awk '/Geometry/ { print $2 }'; }
hints() { xprop -id "$win" WM_NORMAL_HINTS | grep -i "minimum size"; }
found_line() { a11y names label 1 | grep -E '^[0-9]+ verses found \(' | head -n 1; }
summary_shown() { [ -n "$(found_line)" ]; }

# The window as a short search leaves it.
click_node text "$hint"
type_text "light"
keys Return
wait_until 60 "the search for 'light' found nothing" summary_shown
size_before=$(geometry) hints_before=$(hints)

# "the", then each control character in turn between words: the first
# 10,000 characters are 2,500 words of four characters each.
python3 - "$work/pasted.txt" <<'EOF'
import sys
controls = ["\x1b", "\x08", "\t", "\n", "\r", "\x7f", "\x01", "\x1f", "\u0085", "\u009b"]
words = []
for i in range(30000):
    words.append("the" + controls[i % len(controls)] if i % 7 == 0 else "the ")
text = "".join(words)[:100000]
open(sys.argv[1], "w", encoding="utf-8").write(text)
EOF
xclip -selection clipboard -i "$work/pasted.txt" >/dev/null 2>&1

keys ctrl+a ctrl+v
# The field's text as Python writes it: quotes around, controls escaped.
field() { a11y content text "$hint" 5; }
field_full() { [ "$(field | wc -c)" -ge 10002 ]; }
wait_until 30 "the paste did not reach the field" field_full
taken=$(field)
python3 - "$taken" <<'EOF' || fail "the field did not take the paste as words: $(echo "$taken" | head -c 300)"
import ast, sys
text = ast.literal_eval(sys.argv[1])
assert len(text) == 10000, f"{len(text)} characters"
assert all(c >= " " and c != "\x7f" and not "\x80" <= c <= "\x9f" for c in text), "a control character stayed"
assert text.split() == ["the"] * 2500, "words other than 2,500 times 'the'"
EOF

keys Return
long_summary_shown() { found_line | grep -q ': the the the'; }
wait_until 60 "the long query found nothing" long_summary_shown
summary=$(found_line)
verses=${summary%% *}
[ "$verses" -gt 20000 ] || fail "the long query of 'the' found only $verses verses: ${summary:0:120}"
read -r _ _ _ line_height < <(a11y place label "$summary")
[ "$line_height" -lt 40 ] || fail "the summary line is $line_height px high: it wraps"
shot search-long-paste

[ "$(geometry)" = "$size_before" ] || fail "the window went from $size_before to $(geometry)"
[ "$(hints)" = "$hints_before" ] || fail "the window's least size went from '$hints_before' to '$(hints)'"
title=$(a11y names "page tab" 5 | grep '^the ' | head -n 1)
[ "${#title}" -le 48 ] || fail "the tab's title is ${#title} characters long: $title"

# The field still answers: a word typed over the whole text.
keys ctrl+a
type_text "light"
short_field() { [ "$(field)" = "'light'" ]; }
wait_until 10 "the field did not take a new word after the long query" short_field
echo "ok"
