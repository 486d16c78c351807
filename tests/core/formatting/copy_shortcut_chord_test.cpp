/*
 * Checks the shortcut chord, a set of modifier flags plus one key name. It covers the way from
 * text or a key event into a chord, the way back to stored and displayed text, and the comparisons
 * that conflict checks rest on. Key names are upper case once parsed or taken from an event, while
 * a chord built by hand keeps its key as given.
 */
#include "core/formatting/copy_profile/copy_shortcut_chord.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

CopyShortcutChord chord(bool primary, bool shift, bool alt, std::string key) {
  return {primary, shift, alt, std::move(key)};
}

TEST(CopyShortcutChordText, Parse) {
  struct Case {
    std::optional<std::string_view> text;
    CopyShortcutChord expected;
  };
  // Parts are split at the plus signs, trimmed and compared without regard to case, and empty
  // parts are skipped. Ctrl, Cmd, Control and Meta all set the primary flag, and Option sets alt.
  // If several parts are keys, the last one wins, so "A+B" gives B. Modifiers without a key are
  // kept as flags.
  for (const auto& c : {
           Case{std::nullopt, {}},
           Case{"  ", {}},
           Case{" ctrl + shift + k ", chord(true, true, false, "K")},
           Case{"Cmd+Option+a", chord(true, false, true, "A")},
           Case{"Shift+Alt", chord(false, true, true, "")},
           Case{"A+B", chord(false, false, false, "B")},
           Case{"control+META+f5", chord(true, false, false, "F5")},
           Case{"Primary++C", chord(true, false, false, "C")},
       }) {
    EXPECT_EQ(CopyShortcutChord::parse(c.text), c.expected) << c.text.value_or("<none>");
  }
}

TEST(CopyShortcutChordText, SerializeRoundTripsAndDisplayLabel) {
  EXPECT_EQ(chord(true, false, true, "F5").serialize(), "Primary+Alt+F5");
  // Without a key the modifiers are not written, so such a chord reads back as the empty one.
  EXPECT_EQ(chord(true, true, true, "").serialize(), "");
  for (const auto& c : {chord(true, true, true, "PAGEDOWN"), chord(false, false, false, "7"),
                        chord(false, true, false, "TAB")})
    EXPECT_EQ(CopyShortcutChord::parse(c.serialize()), c);

  EXPECT_EQ(chord(true, false, false, "C").displayLabel(), "+C");
  EXPECT_EQ(chord(true, true, false, "C").displayLabel(), "+Shift+C");
  EXPECT_EQ(chord(false, true, false, "C").displayLabel(), "Shift+C");
  EXPECT_EQ(chord(false, false, false, "C").displayLabel(), "C");
  EXPECT_EQ(chord(true, false, false, "").displayLabel(), "");

  EXPECT_EQ(formatCopyShortcutChord(chord(true, true, false, "K")), "Ctrl+Shift+K");
  EXPECT_EQ(formatCopyShortcutChord(chord(false, false, true, "F12")), "Alt+F12");
  EXPECT_EQ(formatCopyShortcutChord(chord(true, false, false, "")), "");
  EXPECT_EQ(chord(false, false, false, "Q").copyWith(true, std::nullopt, true), chord(true, false, true, "Q"));
}

TEST(CopyShortcutChordCompare, MatchAndEquality) {
  // Matching ignores the case of the key, but equality does not. The modifiers have to agree
  // exactly in both.
  EXPECT_TRUE(chordsMatch(chord(true, false, false, "c"), chord(true, false, false, "C")));
  EXPECT_NE(chord(true, false, false, "c"), chord(true, false, false, "C"));
  EXPECT_FALSE(chordsMatch(chord(true, true, false, "C"), chord(true, false, false, "C")));
  EXPECT_TRUE(isTextEditingClipboardChord(chord(true, false, false, "X")));
  EXPECT_FALSE(isTextEditingClipboardChord(chord(true, true, false, "C")));
  EXPECT_FALSE(isTextEditingClipboardChord(chord(true, false, false, "A")));
}

TEST(CopyShortcutChordCompare, ReservedChords) {
  // The size and the two ends pin the table. Ctrl+C must stay out of it, or the built-in copy
  // profile would fail its own validation.
  ASSERT_EQ(reservedAppCopyChords().size(), 15u);
  EXPECT_EQ(reservedAppCopyChords()[0], chord(true, false, false, "T"));
  EXPECT_EQ(reservedAppCopyChords()[14], chord(true, false, false, "SPACE"));
  EXPECT_TRUE(isReservedAppCopyChord(chord(false, false, true, "ARROWLEFT")));
  EXPECT_TRUE(isReservedAppCopyChord(chord(true, false, false, "k")));
  EXPECT_FALSE(isReservedAppCopyChord(chord(true, false, false, "C")));
  EXPECT_FALSE(isReservedAppCopyChord(chord(true, false, false, "V")));
  EXPECT_FALSE(isReservedAppCopyChord(chord(false, false, false, "F1")));
  EXPECT_FALSE(isReservedAppCopyChord({}));
}

TEST(CopyShortcutChordKeys, FromKeyEvent) {
  const HeldKeys ctrl{LogicalKey::controlLeft};
  struct Case {
    KeyDownEvent event;
    CopyShortcutChord expected;
  };
  // Named keys go by the logical key, so the tab's label "\t" is ignored. Other keys need a label
  // that is a single ASCII letter or digit, which is raised to upper case. Left and right
  // modifiers count the same. Held Meta sets nothing here, although the text parser reads "Meta"
  // as primary.
  for (const auto& c : {
           Case{{LogicalKey::tab, "\t", ctrl}, chord(true, false, false, "TAB")},
           Case{{LogicalKey::other, "k", {LogicalKey::controlRight, LogicalKey::shiftLeft}},
                chord(true, true, false, "K")},
           Case{{LogicalKey::other, "7", {LogicalKey::altRight}}, chord(false, false, true, "7")},
           Case{{LogicalKey::space, " ", ctrl}, chord(true, false, false, "SPACE")},
           Case{{LogicalKey::enter, "\r", {}}, chord(false, false, false, "ENTER")},
           Case{{LogicalKey::pageDown, "", ctrl}, chord(true, false, false, "PAGEDOWN")},
           Case{{LogicalKey::arrowRight, "", {LogicalKey::altLeft}}, chord(false, false, true, "ARROWRIGHT")},
           Case{{LogicalKey::f12, "", {LogicalKey::shiftRight}}, chord(false, true, false, "F12")},
           // Meta is not the primary modifier here.
           Case{{LogicalKey::other, "c", {LogicalKey::metaLeft}}, chord(false, false, false, "C")},
           // Keys with no name give the empty chord.
           Case{{LogicalKey::escape, "\x1b", ctrl}, {}},
           Case{{LogicalKey::f13, "", ctrl}, {}},
           Case{{LogicalKey::other, ",", ctrl}, {}},
           Case{{LogicalKey::other, "\xC3\xA9", ctrl}, {}},
           Case{{LogicalKey::other, "ab", ctrl}, {}},
           Case{{LogicalKey::arrowUp, "", ctrl}, {}},
       }) {
    EXPECT_EQ(chordFromKeyEvent(c.event), c.expected) << c.event.label;
  }
}

}  // namespace
}  // namespace lumenar
