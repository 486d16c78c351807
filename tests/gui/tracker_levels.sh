#!/usr/bin/env bash
# The tracker tab of the real program over a fixture trackers/ folder: the
# list; a tracker, Genesis and a tap on chapter 1, which writes the chapter
# into the file and retells the header; back to the books at the offset
# they were scrolled to; and the whole-book button that reads a partly read
# book whole and then clears it. With LUMENAR_SHOTS set, pictures of the
# three levels.
set -u
program="$1"
. "$(dirname "$0")/lib/gui.sh"

open_tracker_tab "New tracker"
alpha=tracker.aaaaaaaaaaaa.ormax

# The list: every tracker by name, its goal's target date, and the file
# that cannot be read named as such.
expect_node label "Alpha"
expect_node label "Goal: 2026-03-09"
expect_node label "Calendar ends"
a11y names label | grep -qF "tracker.bbbbbbbbbbbb.ormax" || fail "the unreadable file is not named; shown: $(shown_nodes)"
shot tracker-list

# The books level: the gauge, its counts and a chip per book.
click_node label "Alpha"
expect_node "push button" "Edit"
expect_node label "Books: 0 / 66 — Chapters: 1 / 1189"
shot tracker-books

# Genesis, then chapter 1.
click_node "list item" "Genesis, 0 of 50 chapters read"
expect_node label "Chapters: 0 / 50"
click_node "list item" "Chapter 1, not read"
wait_file_holds "$alpha" '    1: "1"' 10
expect_node label "Chapters: 1 / 50" "the banner did not count the tapped chapter"
expect_node label "Genesis"
# Chapter 1's share of Genesis in the book table.
expect_node "drawing area" "2.08%"
expect_node "push button" "Mark as read"
shot tracker-chapters

# Back to the books: scrolled down, into Revelation and back, the grid is
# where it was; from the list it starts at the top again.
click_node "push button" "Back"
# Where the books stand is read from the section titles (labels): the last
# one, "Prophetic book", with Revelation's chip under it.
top=$(a11y box label "Prophetic book" 10) || fail "no section title Prophetic book"
read -r x y <<<"$(a11y find "list item" "Genesis, 1 of 50 chapters read" 10)"
xdotool mousemove "$x" "$y"
# Wheel steps a hand makes, one after another.
for _ in $(seq 1 40); do xdotool click 5; sleep 0.05; done
# Where the books come to rest.
scrolled=$(settled 20 a11y box label "Prophetic book" 10) || fail "the books did not stop scrolling: $scrolled"
[ "$scrolled" != "$top" ] || fail "the books did not scroll (the last section title stays at $top)"
# Revelation's chip stands centred under its title.
read -r x y w h <<<"$scrolled"
xdotool mousemove $((x + w / 2)) $((y + h + 24)) click 1
expect_node label "Chapters: 0 / 22" "the chip under the last section title did not open Revelation"
expect_node label "Revelation"
click_node "push button" "Back"
expect_node "push button" "Edit"
back=$(a11y box label "Prophetic book" 10)
[ "$back" = "$scrolled" ] || fail "back from Revelation, the last section title is at $back, not at $scrolled"
click_node "push button" "Back"
click_node label "Alpha"
expect_node "push button" "Edit"
again=$(a11y box label "Prophetic book" 10)
[ "$again" = "$top" ] || fail "opened from the list, the last section title is at $again, not at the top's $top"

# Exodus holds chapter 1 and five verses of chapter 2: "Mark as read" reads
# every chapter, then "Mark as unread" clears the book.
click_node "list item" "Exodus, 1 of 40 chapters read"
expect_node label "Chapters: 1 / 40"
click_node "push button" "Mark as read"
wait_file_holds "$alpha" '    2: "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30;31;32;33;34;35;36;37;38;39;40"' 10
expect_node label "Chapters: 40 / 40"
click_node "push button" "Mark as unread"
for _ in $(seq 1 100); do
  grep -q '^    2:' "$data_root/trackers/$alpha" || break
  sleep 0.1
done
grep -q '^    2:' "$data_root/trackers/$alpha" && fail "Exodus is still in the file: $(cat "$data_root/trackers/$alpha")"
grep -qF '    1: "1"' "$data_root/trackers/$alpha" || fail "Genesis 1 was lost: $(cat "$data_root/trackers/$alpha")"
expect_node "push button" "Mark as read"
expect_node label "Chapters: 0 / 40"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "ok"
