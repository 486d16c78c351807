/*
 * Checks how text with notes becomes styled runs. A note's place is held in the text by one
 * sentinel character, kNoteSentinelBase plus the note's index, and spansWithNoteMarkers cuts the
 * text there and puts a marker run in its place. Character style names are turned into partial
 * styles, which are merged over a base so that unset properties show through. The note's own text
 * is built from display runs with the same names, and colours stay roles until a scheme resolves
 * them.
 */
#include "core/widgets/model/note_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/widgets/model/character_style.h"

namespace lumenar {
namespace {

PlacedNote note(std::int64_t index, std::string label) {
  PlacedNote n;
  n.index = index;
  n.label = std::move(label);
  return n;
}

// One UTF-16 unit, so kNoteSentinelBase + index has to fit in char16_t.
std::u16string sentinel(int index) { return std::u16string(1, static_cast<char16_t>(kNoteSentinelBase + index)); }

// "t:text" for a text run, "m:label" for a marker.
std::vector<std::string> shape(const std::vector<RichTextRun>& runs) {
  std::vector<std::string> out;
  for (const RichTextRun& run : runs) {
    if (run.isMarker()) {
      out.push_back("m:" + run.note->label);
    } else {
      std::string text;
      for (char16_t c : run.text) text += c < 0x80 ? static_cast<char>(c) : '?';
      out.push_back("t:" + text);
    }
  }
  return out;
}

const RichTextStyle kBase = [] {
  RichTextStyle s;
  s.fontSize = 19;
  return s;
}();
// Only the background is set. That makes it visible below whether a highlight is merged with the
// base or used as it is.
const RichTextStyle kHighlight = [] {
  RichTextStyle s;
  s.background = ThemeColor::of(&ColorScheme::primary, 0.25);
  return s;
}();

TEST(SpansWithNoteMarkersTest, SplitsTheTextAtTheSentinelsOfPlacedNotes) {
  // Index 2 is left out, so that its sentinel has no note to match. Notes are found by index, not
  // by their position in this list.
  const std::vector<PlacedNote> notes = {note(0, "a"), note(1, "b"), note(3, "c")};
  struct Case {
    std::u16string text;
    std::vector<std::string> runs;
  };
  // No empty text runs are made: a sentinel at the start, at the end or next to another one gives
  // just its marker.
  const Case cases[] = {
      {u"In the" + sentinel(0) + u" beginning", {"t:In the", "m:a", "t: beginning"}},
      {sentinel(0) + u"first", {"m:a", "t:first"}},
      {u"end" + sentinel(1), {"t:end", "m:b"}},
      {u"two" + sentinel(0) + sentinel(1) + u"x", {"t:two", "m:a", "m:b", "t:x"}},
      // No placed note has index 2: its sentinel stays in the text.
      {u"keep" + sentinel(2) + u"it" + sentinel(3), {"t:keep?it", "m:c"}},
      // A sentinel with a combining mark is one cluster with it, not a marker.
      {u"x" + sentinel(0) + u"\u0301y", {"t:x??y"}},
      // Surrogate pairs are whole clusters and stay text.
      {u"\U0001F600" + sentinel(1) + u"\U0001F600", {"t:??", "m:b", "t:??"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shape(spansWithNoteMarkers(c.text, notes, kBase, 19)), c.runs);
  }
}

TEST(SpansWithNoteMarkersTest, WithoutNotesGivesOneRunOfTheWholeText) {
  // With no notes placed the sentinel is not cut out but stays in the single run.
  const std::u16string text = u"a" + sentinel(0) + u"b";
  const auto plain = spansWithNoteMarkers(text, {}, kBase, 19);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].text, text);
  EXPECT_EQ(plain[0].style, kBase);
  const auto highlighted = spansWithNoteMarkers(text, {}, kBase, 19, kHighlight);
  ASSERT_EQ(highlighted.size(), 1u);
  EXPECT_EQ(highlighted[0].style, kHighlight);
}

TEST(SpansWithNoteMarkersTest, TextRunsTakeTheHighlightAndMarkersTheBaseSize) {
  // The marker size 17 differs from the base style's 19, which shows that it comes from the
  // argument and not from the style.
  const auto runs = spansWithNoteMarkers(u"a" + sentinel(0) + u"b", {note(0, "a")}, kBase, 17, kHighlight);
  ASSERT_EQ(runs.size(), 3u);
  // The highlight takes the place of the base style rather than being merged over it, as the
  // missing font size shows. A caller who wants both has to merge them first.
  EXPECT_EQ(runs[0].style, kHighlight);
  EXPECT_EQ(runs[2].style, kHighlight);
  EXPECT_DOUBLE_EQ(runs[1].markerBaseFontSize, 17);
  EXPECT_EQ(plainTextOf(runs), u"ab") << "copying leaves the marker out";
}

TEST(CharacterStyleTest, GivesTheLookOfEachName) {
  RichTextStyle add;
  add.italic = true;
  RichTextStyle em;
  em.foreground = ThemeColor::of(&ColorScheme::tertiary);
  em.underline = true;
  RichTextStyle wj;
  wj.foreground = ThemeColor::of(&ColorScheme::error);
  RichTextStyle nd;
  nd.foreground = ThemeColor::of(&ColorScheme::primary);
  nd.letterSpacing = 1.2;
  EXPECT_EQ(ormaxCharacterStyle("add"), add);
  EXPECT_EQ(ormaxCharacterStyle("em"), em);
  EXPECT_EQ(ormaxCharacterStyle("wj"), wj);
  EXPECT_EQ(ormaxCharacterStyle("nd"), nd);
  // Names are matched with their case, and an unknown one gives an empty style, not an error.
  // "origin" is empty here too; its look is added by noteDisplayTextSpans, which has the text
  // theme.
  for (const char* other : {"ADD", "Em", "", "body", "origin"}) {
    EXPECT_TRUE(ormaxCharacterStyle(other).empty()) << other;
  }
}

TEST(CharacterStyleTest, ALaterNameWinsOnlyWhereBothSetAProperty) {
  // The argument of merged wins where it sets a property: the colour changes from primary to
  // tertiary, while the letter spacing of 1.2, which em leaves unset, is kept.
  const RichTextStyle emInNd = ormaxCharacterStyle("nd").merged(ormaxCharacterStyle("em"));
  EXPECT_EQ(emInNd.foreground, ThemeColor::of(&ColorScheme::tertiary));
  EXPECT_EQ(emInNd.underline, true);
  EXPECT_EQ(emInNd.letterSpacing, 1.2);
  const RichTextStyle wjAfterEm = kBase.merged(ormaxCharacterStyle("em")).merged(ormaxCharacterStyle("wj"));
  EXPECT_EQ(wjAfterEm.foreground, ThemeColor::of(&ColorScheme::error));
  EXPECT_EQ(wjAfterEm.underline, true);
  EXPECT_EQ(wjAfterEm.fontSize, 19) << "the base style's size is kept";
}

TEST(CharacterStyleTest, ColoursFollowTheScheme) {
  ColorScheme light;
  light.tertiary = Color{0xFF112233};
  ColorScheme dark;
  dark.tertiary = Color{0xFFAABBCC};
  // One ThemeColor gives a different colour for each scheme because it holds the role, not a
  // value. The foreground is optional; em sets it, so it can be dereferenced here.
  const ThemeColor em = *ormaxCharacterStyle("em").foreground;
  EXPECT_EQ(em.resolve(light), Color{0xFF112233});
  EXPECT_EQ(em.resolve(dark), Color{0xFFAABBCC});
  // 255 × 0.5 = 127.5, rounded up to 128.
  EXPECT_EQ(ThemeColor::of(&ColorScheme::tertiary, 0.5).resolve(light).alpha(), 128);
}

NoteDisplayRun displayRun(std::u16string text, std::vector<std::string> styles, bool breakBefore = false) {
  return NoteDisplayRun{std::move(text), std::move(styles), breakBefore};
}

TEST(NoteDisplayTextSpansTest, BreaksLinesOnlyBetweenRunsWithText) {
  const TextTheme theme = appTextTheme();
  // All three runs ask for a break. The first has no text before it and the second has no text, so
  // neither gets one; a single line feed, as a run of its own, comes before "second".
  const auto runs = noteDisplayTextSpans(
      {displayRun(u"first", {"body"}, true), displayRun(u"", {"body"}, true), displayRun(u"second", {"body"}, true)},
      kBase, theme);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, u"first");
  EXPECT_EQ(runs[1].text, u"\n");
  EXPECT_EQ(runs[2].text, u"second");
  EXPECT_EQ(runs[0].style, kBase) << "body changes nothing";

  const auto none = noteDisplayTextSpans({displayRun(u"", {"body"})}, kBase, theme);
  // Even without any text there is one empty run in the base style, so the result is not an empty
  // list.
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].text, u"");
  EXPECT_EQ(none[0].style, kBase);
}

TEST(NoteDisplayTextSpansTest, AppliesTheStyleNamesInOrder) {
  const TextTheme theme = appTextTheme();
  // Names are merged from left to right, so "q" ends up italic from add and in the error colour
  // from wj. Neighbouring runs are not joined, hence four of them.
  const auto runs = noteDisplayTextSpans(
      {displayRun(u"o", {"origin"}), displayRun(u"q", {"body", "add", "wj"}), displayRun(u"u", {"unknown"}),
       displayRun(u"late", {"body", "origin"})},
      kBase, theme);
  ASSERT_EQ(runs.size(), 4u);
  const RichTextStyle label = richTextStyleOf(theme[TextStyleRole::labelLarge]);
  EXPECT_EQ(runs[0].style.fontSize, label.fontSize);
  EXPECT_EQ(runs[0].style.foreground, ThemeColor::of(&ColorScheme::onSurfaceVariant));
  EXPECT_EQ(runs[1].style.italic, true);
  EXPECT_EQ(runs[1].style.foreground, ThemeColor::of(&ColorScheme::error));
  EXPECT_EQ(runs[2].style, kBase);
  EXPECT_EQ(runs[3].style.foreground, ThemeColor::of(&ColorScheme::onSurfaceVariant))
      << "drawn in the origin style though not an origin run";

  // The body variant leaves out the run named only origin. "late" stays, as origin there comes
  // after body and affects just its look.
  const auto body = noteDisplayBodyTextSpans(
      {displayRun(u"o", {"origin"}), displayRun(u"late", {"body", "origin"})}, kBase, theme);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].text, u"late");
}

}  // namespace
}  // namespace lumenar
