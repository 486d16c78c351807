/*
 * Parses verse texts with their inline marks and checks what ends up in the plain text and what in
 * the fields beside it. Paragraph marks leave the text first and set the level, then notes are
 * moved into a map under their anchor keys, and the rest is trimmed. Anchor keys and literal line
 * breaks are also tested through their own functions.
 */
#include "core/bible_catalog/verse.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"

namespace lumenar {
namespace {

TEST(VerseParseTest, BuildsAPlainVerse) {
  const Verse v = Verse::parseMultiLine(u"  In the beginning\n  God created. \n", "1:1:1");
  EXPECT_EQ(v.book, 1);
  EXPECT_EQ(v.chapter, 1);
  EXPECT_EQ(v.verse, 1);
  EXPECT_EQ(v.key(), 1001001);
  // Only the two ends are trimmed; the indentation of the second line stays.
  EXPECT_EQ(v.text, u"In the beginning\n  God created.");
  EXPECT_EQ(v.paragraphLevel, 0);
  EXPECT_TRUE(v.notes.empty());
  EXPECT_TRUE(v.styles.empty());
  EXPECT_TRUE(v.milestones.empty());
  EXPECT_FALSE(v.heading.has_value());
  EXPECT_TRUE(v.scriptureNotes.empty());
}

TEST(VerseParseTest, RejectsBadReferences) {
  struct Case {
    const char* reference;
    const char* message;
  };
  // The number of parts decides the message: other than three parts blames the whole reference,
  // while three parts with an unreadable one name that part. A number too large for 64 bits counts
  // as unreadable.
  const Case cases[] = {
      {"1:1", "Invalid verse reference: 1:1"},
      {"1:1:1:1", "Invalid verse reference: 1:1:1:1"},
      {"", "Invalid verse reference: "},
      {"1:a:1", "Invalid number \"a\" in verse reference: 1:a:1"},
      {"1:1:99999999999999999999", "Invalid number \"99999999999999999999\" in verse reference: 1:1:99999999999999999999"},
  };
  for (const auto& c : cases) {
    try {
      Verse::parseMultiLine(u"text", c.reference);
      ADD_FAILURE() << c.reference;
    } catch (const FormatException& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
  EXPECT_EQ(Verse::parseMultiLine(u"x", " 2 : 3 : 4 ").key(), 2003004);
}

TEST(VerseParseTest, ParagraphMarksGiveTheHighestLevelUpToFour) {
  struct Case {
    std::u16string text;
    std::int64_t level;
    std::u16string rest;
  };
  // The level is the highest of all marks, not the first or last: a mark without a digit is 1, so
  // marks 2 and 1 give 2. A 9 is capped to 4, and a 0 is taken out of the text without raising the
  // level.
  const Case cases[] = {
      {u"{\u00B6}Text", 1, u"Text"},
      {u"{\u00B62}A {\u00B6}B", 2, u"A B"},
      {u"{\u00B69}A", 4, u"A"},
      {u"{\u00B60}A", 0, u"A"},
      {u"{\u00B63}A{\u00B60}", 3, u"A"},
      {u"{\u00B6x}A", 0, u"{\u00B6x}A"},   // not a mark
      {u"{\u00B612}A", 0, u"{\u00B612}A"}, // one digit only
      {u"A {\u00B6", 0, u"A {\u00B6"},
  };
  for (const auto& c : cases) {
    const Verse v = Verse::parseMultiLine(c.text, "1:1:1");
    EXPECT_EQ(v.paragraphLevel, c.level);
    EXPECT_EQ(v.text, c.rest);
  }
}

TEST(VerseParseTest, NotesAreTakenOutAndStoredByAnchor) {
  struct Case {
    std::u16string text;
    std::u16string rest;
    VerseNotes notes;
  };
  // The first white space divides the anchors from the note, and "&&" divides anchors that share
  // one note. A note that is blank after trimming is still cut from the text but stores nothing.
  const Case cases[] = {
      {u"For God so loved{&loved  The verb. } the world", u"For God so loved the world", {{u"loved", u"The verb."}}},
      {u"only begotten{&only&&begotten Two anchors.}", u"only begotten",
       {{u"only", u"Two anchors."}, {u"begotten", u"Two anchors."}}},
      {u"{&  At the start.}Text", u"Text", {{u"", u"At the start."}}},
      {u"Text{&a    }", u"Text", {}},
      {u"Text{&word|2 Second.}", u"Text", {{u"word|2", u"Second."}}},
      {u"A{&a\nspans\nlines}", u"A", {{u"a", u"spans\nlines"}}},
      // The anchors end at the first white space, so "&" in the text is text.
      {u"A{&a See B & C.}", u"A", {{u"a", u"See B & C."}}},
      // Without white space or a closing brace there is no note.
      {u"A{&word}", u"A{&word}", {}},
      {u"A{&word text", u"A{&word text", {}},
      // A later note under the same key replaces the text where it stands.
      {u"{&x One}{&y Two}{&x Three}", u"", {{u"x", u"Three"}, {u"y", u"Two"}}},
      // Paragraph marks go first, also inside a note; "\n" stays in the note.
      {u"{&a Note{\u00B62} with\\n break}B", u"B", {{u"a", u"Note with\\n break"}}},
  };
  for (const auto& c : cases) {
    const Verse v = Verse::parseMultiLine(c.text, "1:1:1");
    EXPECT_EQ(v.text, c.rest);
    EXPECT_EQ(v.notes, c.notes);
  }
  // A mark inside a note still sets the level of the verse.
  EXPECT_EQ(Verse::parseMultiLine(u"{&a Note{\u00B62} x}B", "1:1:1").paragraphLevel, 2);
}

TEST(VerseParseTest, AnchorKeys) {
  struct Case {
    std::u16string anchor;
    std::u16string key;
  };
  // A single unreadable item after the bar becomes 1, but in a comma list unreadable items are
  // skipped and the first number is kept. So "word|a,3" gives 3, and "word|a,b" has no number left
  // and loses the bar as well.
  const Case cases[] = {
      {u"", u""},
      {u"grace", u"grace"},
      {u"word|2", u"word|2"},
      {u"word| 3 ", u"word|3"},
      {u"word|x", u"word|1"},
      {u"word|", u"word"},
      {u"word|2,3", u"word|2"},
      {u"word|a,3", u"word|3"},
      {u"word|a,b", u"word"},
      {u"word|2|ignored", u"word|2"},
      {u"|3", u"|3"},
      {u"gr\u00E2ce|02", u"gr\u00E2ce|2"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNoteAnchorKey(c.anchor), c.key);
}

TEST(VerseParseTest, LiteralLineBreaks) {
  struct Case {
    std::u16string text;
    std::u16string decoded;
  };
  // Each run of breaks yields one line feed for every three sequences begun: four give two, and
  // seven, taken as 3 + 3 + 1, give three. Only the backslash directly before the "n" is consumed,
  // so an extra one in front stays.
  const Case cases[] = {
      {u"a\\nb", u"a\nb"},
      {u"a\\n\\nb", u"a\nb"},
      {u"a\\n\\n\\nb", u"a\nb"},
      {u"a\\n\\n\\n\\nb", u"a\n\nb"},
      {u"a\\n\\n\\n\\n\\n\\n\\nb", u"a\n\n\nb"},
      {u"a\\\\nb", u"a\\\nb"},
      {u"a\\xb\\", u"a\\xb\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeOrmaxVerseBreaks(c.text), c.decoded);
  // The trim runs first, so a trailing sequence leaves a trailing line feed.
  EXPECT_EQ(Verse::parseMultiLine(u" end\\n ", "1:1:1").text, u"end\n");
}

}  // namespace
}  // namespace lumenar
