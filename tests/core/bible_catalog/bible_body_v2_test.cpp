/*
 * Parses version 2 Bible bodies at two levels: whole bodies, whose lines become verses and
 * headings, and single verse payloads, whose markers become styles, milestones and notes beside
 * the plain text. Offsets count UTF-16 units of the finished text, with markers and notes already
 * taken out. Errors are compared as full messages through two helpers that turn the exception into
 * a string. The last test reads a sample file and checks that both levels meet in the loaded
 * verses.
 */
#include "core/bible_catalog/bible_body_v2.h"

#include <gtest/gtest.h>

#include "core/bible_catalog/ormax_bible.h"
#include "core/ormax/ormax_errors.h"
#include "core/base/utf16.h"

namespace lumenar {
namespace {

// Catches parse errors alone; an exception of another type escapes and fails the test.
std::string parseError(const std::string& body) {
  try {
    parseOrmaxBibleV2Content(body);
  } catch (const OrmaxParseException& e) {
    return e.message();
  }
  // Returned when the body parses, so a case that should have failed shows up as a readable
  // mismatch.
  return "(no error)";
}

// The label is fixed here, which is why PayloadErrors can put "1:1:1: " before each expected
// message.
std::string scanError(std::u16string_view payload) {
  try {
    scanVersePayload2(payload, "1:1:1");
  } catch (const OrmaxParseException& e) {
    return e.message();
  }
  return "(no error)";
}

// Joins the keys in the order the notes are iterated, so a comparison checks their order as well
// as their names.
std::string pinKeys(const VerseNotes& notes) {
  std::string out;
  for (const auto& [key, text] : notes) out += (out.empty() ? "" : " ") + utf16ToUtf8(key);
  return out;
}

TEST(BibleBodyV2Test, LinesHeadingsAndVerses) {
  EXPECT_TRUE(parseOrmaxBibleV2Content("").verses.empty());
  // The bytes E2 80 A8 are U+2028, which counts as white space: a line holding nothing else is
  // blank, not an error.
  const auto blanks = parseOrmaxBibleV2Content("\n  \n\t\r\n\xE2\x80\xA8\n");
  EXPECT_TRUE(blanks.verses.empty());
  EXPECT_FALSE(blanks.trailingHeading);

  // One body mixes CRLF, bare CR and LF. The first verse line is "1:1:1 " with its separator and
  // nothing after it, which is what makes an empty verse legal.
  const auto r = parseOrmaxBibleV2Content(
      "{mt1}Book\r\n{s1}  Section  \r\n1:1:1 \r"
      "1:1:2\t  spaced  \n\n   \n"
      "01:001:003 x\n"
      "{d}Last\n{ms}Kept\n");
  ASSERT_EQ(r.verses.size(), 3u);
  // Only the second of two headings in a row reaches the verse; leading
  // white space goes, trailing white space stays.
  EXPECT_EQ(r.verses[0].heading, (VerseHeading{"s1", u"Section  "}));
  EXPECT_EQ(r.verses[0].text, u"");
  // One white-space character separates; the rest is verse text.
  EXPECT_EQ(r.verses[1].text, u"  spaced  ");
  EXPECT_FALSE(r.verses[1].heading);
  // The key is book * 1000000 + chapter * 1000 + verse, so 1:1:3 gives 1001003. Leading zeros in
  // the reference do not matter.
  EXPECT_EQ(r.verses[2].key(), 1001003);
  // A heading with no verse after it is kept apart instead of being lost. {ms} has replaced {d}
  // here by the same rule that let {s1} replace {mt1}.
  EXPECT_EQ(r.trailingHeading, (VerseHeading{"ms", u"Kept"}));
  for (const Verse& v : r.verses) EXPECT_EQ(v.paragraphLevel, 0);
}

TEST(BibleBodyV2Test, PlainAndMarkedPayloadsUnderMixedLineEnds) {
  // Bare carriage returns before a far line feed, CRLF, and a last line
  // without an end; ASCII, non-ASCII and marked payloads side by side.
  const auto r = parseOrmaxBibleV2Content(
      "1:1:1 plain\r1:1:2 \xCE\xBA\xCE\xB1\xE1\xBD\xB6 \xF0\x9D\x84\x9E}\r"
      "1:1:3 {p}\xCE\xB1\\{b\r\n1:1:4 {add}z{/add}");
  ASSERT_EQ(r.verses.size(), 4u);
  EXPECT_EQ(r.verses[0].text, u"plain");
  // The payload ends in a lone "}", which is ordinary text and needs no escape.
  EXPECT_EQ(r.verses[1].text, u"\u03BA\u03B1\u1F76 \U0001D11E}");
  // The escape \{ yields a plain brace, so "{b" is text and opens no marker.
  EXPECT_EQ(r.verses[2].text, u"\u03B1{b");
  EXPECT_EQ(r.verses[2].milestones, (std::vector<Milestone>{{"p", 0}}));
  EXPECT_EQ(r.verses[3].text, u"z");
  EXPECT_EQ(r.verses[3].styles, (std::vector<StyleSpan>{{0, 1, "add"}}));

  // A separator just after another E2 sequence is still found.
  EXPECT_EQ(parseError("1:1:1 \xE2\x80\x94\xE2\x80\xA9"),
            "expected verse or heading line, got: 1:1:1 \xE2\x80\x94\xE2\x80\xA9");
  // A payload's label is still built for its messages.
  EXPECT_EQ(parseError("1:1:1 ok\n2:03:4 {zz}"), "2:3:4: unknown marker {zz}");
}

// Verses come back sorted by key, whatever their order in the body. When a reference occurs twice
// the later line wins, together with the heading that stood before it.
TEST(BibleBodyV2Test, DuplicatesAndChapterMaxima) {
  const auto r = parseOrmaxBibleV2Content(
      "1:2:1 a\n1:1:9 b\n1:1:2 first\n{s1}H\n1:1:2 second\n2:1:4 c\n");
  ASSERT_EQ(r.verses.size(), 4u);
  EXPECT_EQ(r.verses[0].key(), 1001002);
  EXPECT_EQ(r.verses[0].text, u"second");
  EXPECT_EQ(r.verses[0].heading, (VerseHeading{"s1", u"H"}));
  EXPECT_EQ(r.verses[1].key(), 1001009);
  EXPECT_EQ(r.verses[2].key(), 1002001);
  EXPECT_EQ(r.verses[3].key(), 2001004);
  // Keyed by book * 1000 + chapter. The value is the highest verse number, not a count: chapter
  // 1:1 holds only verses 2 and 9 and still gives 9.
  const std::map<std::int64_t, std::int64_t> maxima{{1001, 9}, {1002, 1}, {2001, 4}};
  EXPECT_EQ(r.maxVersePerChapter, maxima);
}

TEST(BibleBodyV2Test, LineErrors) {
  // The line is 104 units long, so the message keeps the first 80 and ends in an ellipsis: "1:1 "
  // and 76 of the x's.
  const std::string longLine = "1:1 " + std::string(100, 'x');
  // U+1F600 as its UTF-8 bytes; it takes code units 80 and 81 of the line.
  const std::string pairAtCut = std::string(79, 'y') + "\xF0\x9F\x98\x80" + "zz";
  struct Case {
    std::string body;
    std::string error;
  };
  // White space before a reference or heading is an error, not indentation to skip, and a U+2028
  // or U+2029 inside a line is refused rather than taken as a line end. Some literals are split
  // before "b" because a hex escape would otherwise swallow that letter as another digit. The last
  // case has a well-formed line whose book number does not fit 64 bits, so it gets a number error
  // instead of the general one.
  const Case cases[] = {
      {"1:1:1", "expected verse or heading line, got: 1:1:1"},
      {"1:1:1 ok\n 1:1:2 indented", "expected verse or heading line, got:  1:1:2 indented"},
      {"before\n1:1:1 a", "expected verse or heading line, got: before"},
      {"1:1 a", "expected verse or heading line, got: 1:1 a"},
      {"1:1:a b", "expected verse or heading line, got: 1:1:a b"},
      {"1:1:1\xC2\x85x", "expected verse or heading line, got: 1:1:1\xC2\x85x"},
      {" {s1}x", "expected verse or heading line, got:  {s1}x"},
      {"{1a}x", "expected verse or heading line, got: {1a}x"},
      {"{s1}a\xE2\x80\xA8" "b", "expected verse or heading line, got: {s1}a\xE2\x80\xA8" "b"},
      {"1:1:1 a\xE2\x80\xA9" "b", "expected verse or heading line, got: 1:1:1 a\xE2\x80\xA9" "b"},
      {longLine, "expected verse or heading line, got: " + longLine.substr(0, 80) + "\xE2\x80\xA6"},
      {pairAtCut, "expected verse or heading line, got: " + std::string(79, 'y') + "\xE2\x80\xA6"},
      {"{p}In", "unknown heading marker {p}"},
      {"{S1}x", "unknown heading marker {S1}"},
      {"{s3}", "unknown heading marker {s3}"},
      {"01:002:3 {zz}", "1:2:3: unknown marker {zz}"},
      {"99999999999999999999:1:1 x",
       "Invalid number \"99999999999999999999\" in verse reference: 99999999999999999999:1:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseError(c.body), c.error) << c.body;
}

TEST(BibleBodyV2Test, PayloadTextStylesAndMilestones) {
  struct Case {
    std::u16string payload;
    std::u16string text;
    std::vector<StyleSpan> styles;
    std::vector<Milestone> milestones;
  };
  // Spans are half open and listed in the order they close: in the third case {add} closes first,
  // giving 1 to 2, and {em} follows with 0 to 2. A style with nothing inside is kept as an empty
  // span, as {wj} at 1 to 1. Milestones keep their source order, and several may share an offset.
  const Case cases[] = {
      {u"a\\{b\\}c", u"a{b}c", {}, {}},
      {u"a}b", u"a}b", {}, {}},
      {u"{em}a{add}b{/add}{/em}", u"ab", {{1, 2, "add"}, {0, 2, "em"}}, {}},
      {u"x{wj}{/wj}y{nd}z{/nd}", u"xyz", {{1, 1, "wj"}, {2, 3, "nd"}}, {}},
      {u"In {p}the", u"In the", {}, {{"p", 3}}},
      {u"{p}{m}a{q}{q1}b{q2}{b}{sd1}{sd2}", u"ab",
       {},
       {{"p", 0}, {"m", 0}, {"q", 1}, {"q1", 1}, {"q2", 2}, {"b", 2}, {"sd1", 2}, {"sd2", 2}}},
      // Offsets count UTF-16 units: the emoji takes two.
      {u"\U0001F600{em}é{/em}", u"\U0001F600é", {{2, 3, "em"}}, {}},
  };
  for (const Case& c : cases) {
    const ScannedVersePayload2 r = scanVersePayload2(c.payload, "1:1:1");
    EXPECT_EQ(r.text, c.text) << utf16ToUtf8(c.payload);
    EXPECT_EQ(r.styles, c.styles) << utf16ToUtf8(c.payload);
    EXPECT_EQ(r.milestones, c.milestones) << utf16ToUtf8(c.payload);
    EXPECT_TRUE(r.notes.empty());
  }
}

TEST(BibleBodyV2Test, FootnotesAndCrossReferences) {
  {
    // The note is pinned where it stood: "Text" is four units, hence @4. The {fr} segment, which
    // holds the note's own reference, is kept in the segments but left out of the note's body.
    const auto r = scanVersePayload2(u"Text{f}+ {fr}1.1 {ft}A note.{/f} more", "1:1:1");
    EXPECT_EQ(r.text, u"Text more");
    EXPECT_EQ(r.notes, (VerseNotes{{u"@4", u"A note."}}));
    ASSERT_EQ(r.scriptureNotes.size(), 1u);
    EXPECT_EQ(r.scriptureNotes[0],
              (ScriptureNote{std::nullopt, {{"fr", {}, u"1.1 "}, {"ft", {}, u"A note."}}}));
  }
  {
    // Three notes stand at offset 4, and they share one numbering although their kinds differ: @4,
    // @4#2, @4#3. None of them adds to the text, so the fourth lands after "Word x" at @6.
    const auto r = scanVersePayload2(u"Word{f}+ {ft}one{/f}{x}- {xt}two{/x}{fe}a{ft}three{/fe} x{ef}+{ft}4{/ef}",
                                     "1:1:1");
    EXPECT_EQ(r.text, u"Word x");
    EXPECT_EQ(pinKeys(r.notes), "@4 @4#2 @4#3 @6");
    ASSERT_EQ(r.scriptureNotes.size(), 4u);
    EXPECT_EQ(r.scriptureNotes[1].segments[0].text, u"two");
    EXPECT_EQ(*r.notes.find(u"@4#3"), u"three");
  }
  {
    // {xo} is left out of the body just as {fr} is for footnotes, so only the {xt} text remains.
    // The verse text is empty because the note is the whole payload.
    const auto r = scanVersePayload2(u"{x}- {cat}See also{/cat} {xo}1.2 {xt}Gen 2.4{/x}", "1:1:1");
    EXPECT_EQ(r.text, u"");
    EXPECT_EQ(r.notes, (VerseNotes{{u"@0", u"Gen 2.4"}}));
    EXPECT_EQ(r.scriptureNotes[0].categoryLabel, u"See also");
  }
  struct NoteCase {
    std::u16string payload;
    ScriptureNote note;
    std::u16string body;
  };
  // The body joins the segment texts without a separator, then loses white space at its ends: "Or
  // When" and " b " give "Or When b", while the segment itself keeps both spaces. Span offsets
  // start again at 0 in each segment, so in the style cut case {em} covers 2 to 4 of "abcd" and
  // then 0 to 2 of "efgh". The part of a style that falls in an empty, dropped segment goes with
  // it.
  const NoteCase cases[] = {
      {u"{f}+ {ft}{/f}", {std::nullopt, {}}, u""},
      // The label is kept exactly as written; no space is needed anywhere.
      {u"{f}+{cat} Label {/cat}{ft}x{/f}", {u" Label ", {{"ft", {}, u"x"}}}, u"x"},
      {u"{efe}a {ft}Or {em}When{/em}{fq} b {/efe}",
       {std::nullopt, {{"ft", {{3, 7, "em"}}, u"Or When"}, {"fq", {}, u" b "}}},
       u"Or When b"},
      // Empty categories leave no segment; escapes and a lone "}" are text.
      {u"{f}+ {fr}{fk}{ft}a\\}b}c\\{{/f}", {std::nullopt, {{"ft", {}, u"a}b}c{"}}}, u"a}b}c{"},
      {u"{x}- {xo}3.16 {xt}Rom 5.8; {xta}and {xt}1 Jn 4.9{/x}",
       {std::nullopt, {{"xo", {}, u"3.16 "}, {"xt", {}, u"Rom 5.8; "}, {"xta", {}, u"and "}, {"xt", {}, u"1 Jn 4.9"}}},
       u"Rom 5.8; and 1 Jn 4.9"},
      // A style open across a category change is cut there: each part
      // counts in its own segment's text.
      {u"{f}+ {ft}ab{em}cd{fq}ef{/em}gh{/f}",
       {std::nullopt, {{"ft", {{2, 4, "em"}}, u"abcd"}, {"fq", {{0, 2, "em"}}, u"efgh"}}},
       u"abcdefgh"},
      {u"{f}+ {ft}{em}{fq}ef{/em}{/f}", {std::nullopt, {{"fq", {{0, 2, "em"}}, u"ef"}}}, u"ef"},
  };
  for (const NoteCase& c : cases) {
    const auto r = scanVersePayload2(c.payload, "1:1:1");
    // Stops the test here on a wrong count, as the next line indexes the first note.
    ASSERT_EQ(r.scriptureNotes.size(), 1u) << utf16ToUtf8(c.payload);
    EXPECT_EQ(r.scriptureNotes[0], c.note) << utf16ToUtf8(c.payload);
    EXPECT_EQ(*r.notes.find(u"@0"), c.body) << utf16ToUtf8(c.payload);
  }
  // A verse style may enclose a note, which takes no room in the text.
  const auto r = scanVersePayload2(u"{em}a{f}+ {ft}n{/f}b{/em}", "1:1:1");
  // The span runs straight across the note, so its end is 2, counting only "a" and "b".
  EXPECT_EQ(r.text, u"ab");
  EXPECT_EQ(r.styles, (std::vector<StyleSpan>{{0, 2, "em"}}));
  EXPECT_EQ(pinKeys(r.notes), "@1");
}

TEST(BibleBodyV2Test, PayloadErrors) {
  struct Case {
    std::u16string payload;
    std::string error;
  };
  // The messages tell a marker that is known but misplaced, such as {ft} or {s1} in plain verse
  // text, from one that is unknown. {cat} counts as unknown outside a note. With several styles
  // open the innermost one is named: "{em}{add}a" reports {add}. Inside a note the allowed
  // categories depend on its kind, so {xo} fails in {f} and {ft} fails in {x}. White space alone
  // does not serve as a caller, which is why "{f}   " gets the same message as "{f}".
  const Case cases[] = {
      {u"a\\nb", "unsupported escape (only \\{ and \\} allowed)"},
      {u"ab\\", "trailing backslash"},
      {u"a{em", "unclosed brace"},
      {u"a{/em}", "{/em} with no open marker"},
      {u"a{/f}", "{/f} with no open marker"},
      {u"{em}a{/add}", "mismatched closer {/add}, expected {/em}"},
      {u"{em}a{/p}", "mismatched closer {/p}, expected {/em}"},
      {u"{p/}", "{p/} is invalid (milestones have no slash)"},
      {u"{}", "empty marker"},
      {u"{ft}", "{ft} is not valid inside a verse payload here"},
      {u"{xo}", "{xo} is not valid inside a verse payload here"},
      {u"{s1}", "{s1} is not valid inside a verse payload here"},
      {u"{zz}", "unknown marker {zz}"},
      {u"{cat}", "unknown marker {cat}"},
      {u"{em}a", "unclosed {em}"},
      {u"{em}{add}a", "unclosed {add}"},
      {u"a{f}", "note missing caller"},
      {u"a{f}   ", "note missing caller"},
      {u"a{f}{ft}x{/f}", "text before first note category"},
      {u"a{f}+ text{ft}x{/f}", "text before first note category"},
      {u"a{f}+", "text before first note category"},
      {u"a{f}+ {ft", "unclosed brace in note"},
      {u"a{f}+ {cat}x", "unclosed {cat}"},
      {u"a{f}+ {em}x{/em}{/f}", "expected note category after caller"},
      {u"a{f}+ {/f}", "expected note category after caller"},
      {u"a{f}+ {xo}1.1{/f}", "category {xo} not valid inside {f}"},
      {u"a{x}+ {ft}1.1{/x}", "category {ft} not valid inside {x}"},
      {u"a{f}+ {ft}x{xt}y{/f}", "category {xt} not valid inside {f}"},
      {u"a{f}+ {ft}x", "unclosed {f}"},
      {u"a{f}+ {ft}x\\", "trailing backslash in note"},
      {u"a{f}+ {ft}x\\n{/f}", "unsupported escape in note"},
      {u"a{f}+ {ft}{em}x{/f}", "unclosed {em} inside note"},
      {u"a{f}+ {ft}x{cat}y{/cat}{/f}", "{cat} only allowed immediately after note caller"},
      {u"a{f}+ {ft}x{p}{/f}", "unexpected marker {p} inside note"},
      {u"a{f}+ {ft}x{x}{/f}", "unexpected marker {x} inside note"},
      {u"a{f}+ {ft}x{zz}{/f}", "unexpected marker {zz} inside note"},
      {u"a{f}+ {ft}x{/ft}{/f}", "note category {/ft} is invalid (categories have no closer)"},
      {u"a{f}+ {ft}x{/xt}{/f}", "note category {/xt} is invalid (categories have no closer)"},
      {u"a{f}+ {ft}x{/x}", "nested note {x} inside note"},
      {u"a{f}+ {ft}x{/zz}{/f}", "unknown closer {/zz} in note"},
      {u"a{f}+ {ft}x{/em}{/f}", "mismatched {/em} in note"},
      {u"a{f}+ {ft}{em}x{/add}{/f}", "mismatched {/add} in note"},
  };
  for (const Case& c : cases) EXPECT_EQ(scanError(c.payload), "1:1:1: " + c.error) << utf16ToUtf8(c.payload);
}

// The first note at an offset has a bare key and later ones carry a number from 2 upwards.
TEST(BibleBodyV2Test, PinKeys) {
  VerseNotes notes;
  EXPECT_EQ(freePinKey(notes, 12), u"@12");
  notes.set(u"@12", u"a");
  notes.set(u"@12#3", u"c");
  // The lowest free number is taken, not the one after the highest: with @12 and @12#3 in use, the
  // gap at 2 is filled first, and only then comes 4.
  EXPECT_EQ(freePinKey(notes, 12), u"@12#2");
  notes.set(u"@12#2", u"b");
  EXPECT_EQ(freePinKey(notes, 12), u"@12#4");

  // A key without a suffix reads as number 1, so parsing gives back the same count that freePinKey
  // hands out.
  EXPECT_EQ(parsePinKey(u"@12"), (PinKey{12, 1}));
  EXPECT_EQ(parsePinKey(u"@0#2"), (PinKey{0, 2}));
  EXPECT_EQ(parsePinKey(u"@4#10"), (PinKey{4, 10}));
  // "@4#1" is refused because the first note at an offset is written plainly as "@4".
  for (std::u16string_view bad : {u"", u"12", u"@", u"@x", u"@4#", u"@4#1", u"@4#x", u"@4#2#3", u"grace"}) {
    EXPECT_FALSE(parsePinKey(bad)) << utf16ToUtf8(bad);
  }
}

// The macro must expand to a string literal, since it is joined with the path at compile time.
TEST(BibleBodyV2Test, LoadsASampleEdition) {
  const OrmaxBible bible =
      OrmaxBible::fromReader(OrmaxReader::fromFile(LUMENAR_TEST_DATA_DIR "/bible_catalog/sample_v2.ormax"));
  EXPECT_EQ(bible.bodyVersion(), "2.0");
  EXPECT_EQ(bible.meta().editionKey(), "sample");
  ASSERT_EQ(bible.allVerses().size(), 9u);

  const Verse& gen1 = *bible.getVerseByReference(1, 1, 1);
  EXPECT_EQ(gen1.heading, (VerseHeading{"s1", u"The Creation"}));
  EXPECT_EQ(gen1.text, u"In the beginning God created the heavens and the earth.");
  EXPECT_EQ(gen1.milestones, (std::vector<Milestone>{{"p", 0}}));
  // "In the beginning" is 16 units long, so the note sits right after it.
  EXPECT_EQ(gen1.notes, (VerseNotes{{u"@16", u"Or When God began to create"}}));
  EXPECT_EQ(gen1.scriptureNotes[0].segments.size(), 3u);

  const Verse& gen3 = *bible.getVerseByReference(1, 1, 3);
  EXPECT_EQ(gen3.text, u"And God said, \u201CLet there be light,\u201D and there was light.");
  // The offset takes in both curly quotes, one unit each, and lies just past the closing one.
  EXPECT_EQ(gen3.notes, (VerseNotes{{u"@35", u"2 Cor 4.6"}}));
  EXPECT_EQ(gen3.scriptureNotes[0].categoryLabel, u"Quoted");

  const Verse& gen4 = *bible.getVerseByReference(1, 1, 4);
  EXPECT_EQ(gen4.styles, (std::vector<StyleSpan>{{31, 35, "em"}}));
  EXPECT_EQ(gen4.milestones, (std::vector<Milestone>{{"b", 36}}));

  const Verse& gen5 = *bible.getVerseByReference(1, 1, 5);
  EXPECT_EQ(gen5.heading, (VerseHeading{"s2", u"The First Day"}));
  // "yom" and "Also" run together because segment texts are joined with nothing between them. The
  // second note at the same place gets #2.
  EXPECT_EQ(gen5.notes, (VerseNotes{{u"@24", u"Hebrew yomAlso \u201Ctime\u201D."}, {u"@24#2", u"Or daylight"}}));

  const Verse& ps1 = *bible.getVerseByReference(19, 23, 1);
  EXPECT_EQ(ps1.heading, (VerseHeading{"d", u"A Psalm of David."}));
  EXPECT_EQ(ps1.text, u"The Lord is my shepherd; I shall not want.");
  // "The " takes 4 units, so 4 to 8 covers "Lord".
  EXPECT_EQ(ps1.styles, (std::vector<StyleSpan>{{4, 8, "nd"}}));
  EXPECT_EQ(ps1.milestones, (std::vector<Milestone>{{"q1", 0}, {"q2", 25}}));
  EXPECT_EQ(bible.getVerseByReference(19, 23, 2)->milestones.back(), (Milestone{"sd1", 72}));

  const Verse& john = *bible.getVerseByReference(43, 3, 16);
  EXPECT_EQ(john.text, u"For God so loved the world, that he gave his only Son.");
  // The text is 54 units long, so the span stops before the final full stop. The note at 27 lies
  // just after the comma, outside the span.
  EXPECT_EQ(john.styles, (std::vector<StyleSpan>{{28, 53, "wj"}}));
  EXPECT_EQ(john.notes, (VerseNotes{{u"@27", u"Rom 5.8"}}));
  EXPECT_FALSE(john.heading);
}

}  // namespace
}  // namespace lumenar
