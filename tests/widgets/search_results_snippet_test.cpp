// The highlighted text of a hit: which stretches are painted with which
// colours, for valid, invalid and overlapping ranges, and UTF-16 offsets
// over accented and non-BMP text as Pango receives them.

#include <gtest/gtest.h>
#include <pangomm/attrlist.h>

#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/theme/model/theme_palette.h"
#include "core/widgets/rich_text_view.h"
#include "features/search/widgets/hit_snippet.h"

namespace lumenar {
namespace {

// Checks how a hit's text is cut into styled runs. Highlight ranges and notes go in,
// spansForHighlights or hitSnippetRuns turns them into RichTextRun lists, and describe flattens a
// list into one string, so that a whole result is compared at once. One test goes a step further
// and turns the runs into Pango attributes, whose offsets count UTF-8 bytes instead of UTF-16
// units.
const ColorScheme kScheme = colorSchemeFromSeed(Color{0xFF3F51B5}, Brightness::light);

// Each run as "text", "[text:background]" or "^label" for a note marker.
std::string describe(const std::vector<RichTextRun>& runs) {
  std::string out;
  for (const RichTextRun& run : runs) {
    if (run.isMarker()) {
      out += "^" + run.note->label;
      continue;
    }
    // Unpainted runs are appended bare, so two plain runs in a row read like one: the strings show
    // where colours and markers fall, not how the plain text is divided.
    if (!run.style.background) {
      out += utf16ToUtf8(run.text);
      continue;
    }
    char colour[16];
    // Eight digits with alpha first, as in FF99FF99; with the closing zero that is nine of the
    // sixteen bytes.
    std::snprintf(colour, sizeof colour, "%08X", run.style.background->resolve(kScheme).argb());
    out += "[" + utf16ToUtf8(run.text) + ":" + colour + "]";
  }
  return out;
}

TEST(HitSnippet, RangesPaintTheirStretchesAndBadOnesAreDropped) {
  const std::u16string text = u"For God so loved the world";
  struct Case {
    const char* name;
    std::vector<SearchHighlightRange> ranges;
    std::string painted;
  };
  // The text has 26 units, so 27 is one past the end and drops its whole range instead of being
  // cut to 26. In the overlap row the second range starts at 5, before the first ends at 8, and
  // its free part from 8 to 10 stays plain too.
  const std::vector<Case> cases = {
      {"one term", {{11, 16, 0}}, "For God so [loved:FF99FF99] the world"},
      {"term 12 takes colour 2", {{4, 7, 12}}, "For [God:FFFF99FF] so loved the world"},
      {"unsorted", {{21, 26, 1}, {0, 3, 0}}, "[For:FF99FF99] God so loved the [world:FFFFFF99]"},
      {"an overlap is skipped whole", {{3, 8, 0}, {5, 10, 1}}, "For[ God :FF99FF99]so loved the world"},
      {"empty, negative and past the end", {{4, 4, 0}, {-1, 3, 0}, {20, 27, 0}, {0, 3, 3}},
       "[For:FF00FFFF] God so loved the world"},
  };
  for (const Case& c : cases) {
    const auto runs = spansForHighlights(text, c.ranges, kScheme, {});
    ASSERT_TRUE(runs.has_value()) << c.name;
    EXPECT_EQ(describe(*runs), c.painted) << c.name;
  }
  // With ranges given but none valid, the result holds no value. An empty text differs, as checked
  // below: it gives one empty run although 0 to 1 lies outside it.
  EXPECT_FALSE(spansForHighlights(text, std::vector<SearchHighlightRange>{{5, 5, 0}, {30, 31, 0}}, kScheme, {}))
      << "no valid range: the caller shows the plain text";
  const auto empty = spansForHighlights(u"", std::vector<SearchHighlightRange>{{0, 1, 0}}, kScheme, {});
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->size(), 1u);
  EXPECT_TRUE(empty->front().text.empty());
}

TEST(HitSnippet, APhraseUsesTheSchemesPhrasePair) {
  // A term index of -1 marks the phrase. The range covers all eight units, so a single run comes
  // back, with no empty run on either side.
  const auto runs = spansForHighlights(u"so loved", std::vector<SearchHighlightRange>{{0, 8, -1}}, kScheme, {});
  ASSERT_TRUE(runs && runs->size() == 1);
  EXPECT_EQ(runs->front().style.background->resolve(kScheme), keywordHighlightPhraseBackground(kScheme));
  EXPECT_EQ(runs->front().style.foreground->resolve(kScheme), keywordHighlightPhraseInk(kScheme));
}

TEST(HitSnippet, OffsetsCountUtf16UnitsOverAccentsAndAstralCharacters) {
  SearchHit hit;
  // "é" is one unit and two UTF-8 bytes; "𝔊" is two units and four bytes.
  hit.text = u"Et l'\u00e9ternel \U0001D50Aod aima";
  // In bytes the same stretches are 5 to 13 and 14 to 20: the accented letter adds one byte, and
  // the astral letter takes four bytes for its two units.
  hit.highlights = {{5, 12, 0}, {13, 17, 1}};
  const std::vector<RichTextRun> runs = hitSnippetRuns(hit, kScheme, {});
  EXPECT_EQ(describe(runs), "Et l'[\u00e9ternel:FF99FF99] [\U0001D50Aod:FFFFFF99] aima");
  Pango::AttrList attributes = richTextAttributes(runs, kScheme);
  std::vector<std::pair<unsigned, unsigned>> backgrounds;
  Pango::AttrIter it = attributes.get_iter();
  do {
    int start = 0;
    int end = 0;
    it.get_range(start, end);
    // The iterator also stops at stretches without a background; their attribute is null and they
    // are left out.
    if (it.get_attribute(Pango::ATTR_BACKGROUND).gobj() != nullptr) backgrounds.emplace_back(start, end);
  } while (it.next());
  const std::string utf8 = utf16ToUtf8(hit.text);
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_EQ(utf8.substr(backgrounds[0].first, backgrounds[0].second - backgrounds[0].first), "\u00e9ternel");
  EXPECT_EQ(utf8.substr(backgrounds[1].first, backgrounds[1].second - backgrounds[1].first), "\U0001D50Aod");
}

TEST(HitSnippet, AHitWithoutRangesShowsItsPlainText) {
  SearchHit hit;
  hit.text = u"Jesus wept.";
  EXPECT_EQ(describe(hitSnippetRuns(hit, kScheme, {})), "Jesus wept.");
  hit.highlights = {{3, 3, 0}};
  EXPECT_EQ(describe(hitSnippetRuns(hit, kScheme, {})), "Jesus wept.") << "only invalid ranges";
}

TEST(HitSnippet, NotesBecomeMarkersThatSplitTheHighlightsAroundThem) {
  SearchHit hit;
  hit.text = u"For God so loved the world";
  // "God" ends at 7, "loved" at 16.
  const VerseNotes notes{{u"God", u"The note on God."}, {u"loved", u"The note on love."}};
  struct Case {
    const char* name;
    std::vector<SearchHighlightRange> ranges;
    std::string shown;
  };
  // A marker sits at the end of its word, so the highlight from 4 to 10 is cut at 7 into two
  // painted runs of the same colour.
  const std::vector<Case> cases = {
      {"no ranges: markers only", {}, "For God^a so loved^b the world"},
      {"a highlight across a note", {{4, 10, 0}}, "For [God:FF99FF99]^a[ so:FF99FF99] loved^b the world"},
      {"a highlight ending at a note", {{11, 16, 1}}, "For God^a so [loved:FFFFFF99]^b the world"},
      {"bad ranges are dropped, markers stay", {{5, 5, 0}, {-2, 3, 0}, {20, 99, 0}}, "For God^a so loved^b the world"},
      {"an overlap is skipped whole", {{0, 7, 0}, {4, 10, 1}}, "[For God:FF99FF99]^a so loved^b the world"},
  };
  for (const Case& c : cases) {
    hit.highlights = c.ranges;
    const std::vector<RichTextRun> runs = hitSnippetRuns(hit, kScheme, {}, HitSnippetNotes{notes, {}, std::nullopt});
    EXPECT_EQ(describe(runs), c.shown) << c.name;
    EXPECT_EQ(utf16ToUtf8(plainTextOf(runs)), "For God so loved the world") << c.name << ": copies leave markers out";
  }
  hit.highlights = {};
  const std::vector<RichTextRun> runs = hitSnippetRuns(hit, kScheme, {}, HitSnippetNotes{notes, {}, std::nullopt});
  ASSERT_TRUE(runs[1].isMarker());
  EXPECT_EQ(utf16ToUtf8(runs[1].note->text), "The note on God.");
  EXPECT_EQ(runs[1].markerBaseFontSize, 14.0) << "a base style without a size lifts markers as 14 pixels";
  RichTextStyle sized;
  sized.fontSize = 15;
  EXPECT_EQ(hitSnippetRuns(hit, kScheme, sized, HitSnippetNotes{notes, {}, std::nullopt})[1].markerBaseFontSize, 15.0);
}

TEST(HitSnippet, NotesGivenPlacedWinOverTheVersesOwn) {
  SearchHit hit;
  hit.text = u"Jesus wept.";
  PlacedNote placed;
  placed.label = "c";
  placed.index = 2;
  placed.position = 5;
  placed.text = u"Given.";
  const VerseNotes own{{u"wept", u"Own."}};
  // Position 5 is right after "Jesus". The verse's own note would have stood after "wept", at 10,
  // so the expected text also shows that it was left out.
  EXPECT_EQ(describe(hitSnippetRuns(hit, kScheme, {}, HitSnippetNotes{own, {}, std::vector<PlacedNote>{placed}})),
            "Jesus^c wept.");
  EXPECT_EQ(describe(hitSnippetRuns(hit, kScheme, {}, HitSnippetNotes{{}, {}, std::vector<PlacedNote>{}})),
            "Jesus wept.") << "an empty placed list shows no marker";
}

}  // namespace
}  // namespace lumenar
