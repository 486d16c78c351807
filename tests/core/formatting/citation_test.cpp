/*
 * Formats lists of citation segments under variations of the built-in neutral profile and compares
 * the text in brace notation. Each segment finds its book by uid in the table, the book gives a
 * label, and the previous segment decides how much of the reference can be left out. Label rules
 * for name style, casing and the space after a leading number are tested separately.
 */
#include "core/formatting/reference_profile/citation.h"

#include <gtest/gtest.h>

#include "core/formatting/argument_error.h"
#include "core/formatting/braces.h"

namespace lumenar {
namespace {

BibleBook book(std::int64_t uid, std::string name, std::vector<std::string> abbreviations) {
  BibleBook b;
  b.uid = uid;
  b.name = std::move(name);
  b.abbreviations = std::move(abbreviations);
  b.sortOrder = uid;
  return b;
}

// The rows of the default table that the examples use.
const std::vector<BibleBook>& books() {
  // Label tests take entries by position, 0 for Song of Songs and 2 for 1 John, so new rows belong
  // at the end. Romans has no abbreviations on purpose of the fallback test.
  static const std::vector<BibleBook> table = {book(22, "Song of Songs", {"Song"}), book(43, "John", {"Jn", "Joh"}),
                                               book(62, "1 John", {"1 Jn", "1Jo"}), book(45, "Romans", {})};
  return table;
}

ReferenceProfile neutralWith(void (*change)(ReferenceProfile::Fields&)) {
  // The fields are copied, so a change made for one test does not reach the built-in profile of
  // another.
  auto fields = builtinNeutralReferenceProfile().fields();
  change(fields);
  return ReferenceProfile(fields);
}

std::string cite(const ReferenceProfile& profile, const std::vector<CitationSegment>& segments) {
  // The brace notation makes a no-break space visible in a failed comparison, where it would look
  // like a plain one.
  return toBraces(formatReferenceCitations(profile, books(), segments));
}

CitationSegment v(std::int64_t uid, std::int64_t chapter, std::int64_t verse) {
  return CitationSingleVerse{uid, chapter, verse};
}

TEST(CitationFormatting, BuiltinProfile) {
  const auto p = builtinNeutralReferenceProfile();
  EXPECT_EQ(cite(p, {}), "");
  EXPECT_EQ(cite(p, {v(43, 3, 16)}), "John 3:16");
  EXPECT_EQ(cite(p, {CitationSameChapterRange{43, 3, 16, 18}}), "John 3:16-18");
  EXPECT_EQ(cite(p, {CitationCrossChapterRange{43, 3, 36, 4, 2}}), "John 3:36; 4:2");
  EXPECT_EQ(cite(p, {v(43, 3, 16), v(43, 3, 18)}), "John 3:16; John 3:18");
  EXPECT_EQ(cite(p, {CitationVerseList{43, 3, {16, 18, 20}}}), "John 3:16, 18, 20");
}

TEST(CitationFormatting, BookNameNotRepeated) {
  const auto p = neutralWith([](auto& f) { f.includeBookNameOnEverySegment = false; });
  const auto noWithin = neutralWith([](auto& f) {
    f.includeBookNameOnEverySegment = false;
    f.listSeparatorWithinChapter.reset();
  });
  // The same book drops the name, and the same chapter drops the chapter too, so 3:18 shrinks to
  // "18". A new chapter brings back the chapter and the "; " separator.
  EXPECT_EQ(cite(p, {v(43, 3, 16), v(43, 3, 18), v(43, 4, 2)}), "John 3:16, 18; 4:2");
  EXPECT_EQ(cite(noWithin, {v(43, 3, 16), v(43, 3, 18), v(43, 4, 2)}), "John 3:16; 3:18; 4:2");
  // A range keeps its chapter even when the segment before it is in the same one.
  EXPECT_EQ(cite(p, {v(43, 3, 16), CitationSameChapterRange{43, 3, 18, 19}}), "John 3:16; 3:18-19");
  // Only the segment directly before counts, so John is named again after 1 John.
  EXPECT_EQ(cite(p, {v(43, 3, 16), v(62, 1, 1), v(43, 3, 18)}), "John 3:16; 1 John 1:1; John 3:18");
  // A range across chapters leaves its end chapter as the current one, which is why 4:5 shrinks to
  // "5".
  EXPECT_EQ(cite(p, {CitationCrossChapterRange{43, 3, 36, 4, 2}, v(43, 4, 5)}), "John 3:36; 4:2, 5");
  // A verse list always carries its label.
  EXPECT_EQ(cite(p, {v(43, 3, 1), CitationVerseList{43, 3, {16, 18}}}), "John 3:1; John 3:16, 18");
  // Without a separator for verses within a chapter, the list is written as separate references.
  EXPECT_EQ(cite(noWithin, {CitationVerseList{43, 3, {16, 18, 20}}}), "John 3:16; 3:18; 3:20");
}

TEST(CitationFormatting, Labels) {
  const auto shortNames = neutralWith([](auto& f) { f.bookNameStyle = ReferenceBookNameStyle::shortName; });
  EXPECT_EQ(cite(shortNames, {v(43, 1, 1)}), "Jn 1:1");
  // A book without abbreviations falls back to its full name.
  EXPECT_EQ(cite(shortNames, {v(45, 1, 1)}), "Romans 1:1");

  const auto nbsp = neutralWith([](auto& f) { f.leadingNumberSpace = ReferenceLeadingNumberSpace::nbsp; });
  EXPECT_EQ(toBraces(citationBookLabel(nbsp, books()[2])), "1{00A0}John");

  const auto capsNarrow = neutralWith([](auto& f) {
    f.bookNameStyle = ReferenceBookNameStyle::shortName;
    f.bookCasing = ReferenceBookCasing::allCaps;
    f.leadingNumberSpace = ReferenceLeadingNumberSpace::narrowNbsp;
  });
  EXPECT_EQ(toBraces(citationBookLabel(capsNarrow, books()[2])), "1{202F}JN");

  const auto narrow = neutralWith([](auto& f) { f.leadingNumberSpace = ReferenceLeadingNumberSpace::narrowNbsp; });
  // No space follows the number here, so there is nothing to replace and none is inserted.
  EXPECT_EQ(toBraces(citationBookLabel(narrow, book(1, "1Jo", {}))), "1Jo");
  // One white space character after the number is replaced, and a no-break space counts as one;
  // the plain space behind it stays.
  EXPECT_EQ(toBraces(citationBookLabel(narrow, book(1, "2\xC2\xA0 Kings", {}))), "2{202F} Kings");
  EXPECT_EQ(toBraces(citationBookLabel(narrow, book(1, "3\xC2\xA0" "John", {}))), "3{202F}John");

  const auto title = neutralWith([](auto& f) { f.bookCasing = ReferenceBookCasing::titleCase; });
  EXPECT_EQ(toBraces(citationBookLabel(title, books()[0])), "Song Of Songs");
  // Title casing turns each run of white space into one space, also at the start, where the brace
  // notation shows it as {0020}.
  EXPECT_EQ(toBraces(citationBookLabel(title, book(1, "  sONG \t of", {}))), "{0020}Song Of");
  EXPECT_EQ(toBraces(citationBookLabel(title, book(1, "\xC3\xA9" "PH\xC3\x89SIENS", {}))),
            "{00C9}ph{00E9}siens");
}

TEST(CitationFormatting, UnknownBookUid) {
  const auto p = builtinNeutralReferenceProfile();
  try {
    // The first segment is valid, yet the unknown second one fails the whole call and no partial
    // text is returned.
    cite(p, {v(43, 3, 16), v(99, 1, 1)});
    FAIL() << "expected an argument error";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.name(), "bookUid");
    EXPECT_EQ(e.message(), "Unknown book uid");
    EXPECT_STREQ(e.what(), "Invalid argument (bookUid): Unknown book uid: 99");
  }
}

TEST(CitationFormatting, LaterBookWithTheSameUidWins) {
  const std::vector<BibleBook> table = {book(43, "John", {}), book(43, "Jean", {})};
  const std::vector<CitationSegment> segments = {v(43, 1, 1)};
  EXPECT_EQ(formatReferenceCitations(builtinNeutralReferenceProfile(), table, segments), u"Jean 1:1");
}

}  // namespace
}  // namespace lumenar
