/*
 * Checks the text that copyVerses builds from verse occurrences, a copy profile, a reference
 * profile and a typographic profile. The fixture sends the preview samples, or short verses made
 * in place, through its copy helper, and variants of the built-in profile come from copyWith, so
 * the shared const profile stays as it was. Two further groups cover which reference profile a
 * copy resolves to and which language the preview samples come in.
 */
#include "core/formatting/copy_assembly.h"

#include <gtest/gtest.h>

#include "core/formatting/argument_error.h"
#include "core/formatting/braces.h"

namespace lumenar {
namespace {

// Level-1 quotes U+201C and U+201D with no space; otherwise only spacing.
TypographicProfile plainQuotes() {
  return builtinNeutralTypographicProfile().copyWith({.quoteLevel1Open = 0x201C,
                                                      .quoteLevel1Close = 0x201D,
                                                      .spaceNumberAfterPeriodEllipsis = 1,
                                                      .spaceNumberAfterExclamationQuestion = 1,
                                                      .spaceNumberAfterColon = 1});
}

class CopyAssembly : public ::testing::Test {
 protected:
  // The result goes through toBraces, so a line feed shows as {000A} and a curly quote as {201C}.
  // The reference profile is fixed to the neutral one, which keeps the citation style equal in the
  // whole fixture.
  std::string copy(const CopyProfile& profile, const std::vector<CopyVerseOccurrence>& occurrences,
                   const TypographicProfile& typographic = plainQuotes()) {
    return toBraces(copyVerses(books_, profile, builtinNeutralReferenceProfile(), typographic, occurrences));
  }

  // Book id 19 is cited as Psalms in the expected strings. A test that needs another book has to
  // build the occurrence itself.
  static CopyVerseOccurrence at(std::int64_t chapter, std::int64_t verse, std::u16string text) {
    return {19, chapter, verse, std::move(text)};
  }

  const std::vector<BibleBook> books_ = copyProfilePreviewBooks("en");
  const std::vector<CopyVerseOccurrence> samples_ = copyProfilePreviewVerses("en");
  const CopyProfile builtin_ = builtinDefaultCopyProfile();
};

// Six samples give five blocks. 1 John 2:12 and 2:13 share one pair of quotes and the range
// 2:12-13, while 2:15 starts a new block because 2:14 is not there. The line break inside the
// Nehemiah sample becomes a space, the built-in replacement for a new paragraph.
TEST_F(CopyAssembly, WorkedExampleWithTheBuiltinProfile) {
  EXPECT_EQ(copy(builtin_, samples_),
            "{201C}But I have trusted in thy mercy; my heart shall rejoice in thy salvation.{201D} (Psalms 13:5)"
            "{000A}{201C}I write unto you, little children, because your sins are forgiven you for his name's sake. "
            "I write unto you, fathers, because ye have known him that is from the beginning.{201D} (1 John 2:12-13)"
            "{000A}{201C}Love not the world, neither the things that are in the world.{201D} (1 John 2:15)"
            "{000A}{201C}So the priests and the Levites, and the porters, and the singers, and some of the people, "
            "and the Nethinims, and all Israel, dwelt in their cities. And when the seventh month came, the children "
            "of Israel were in their cities.{201D} (Nehemiah 7:73)"
            "{000A}{201C}But and if ye suffer for righteousness' sake, happy are ye.{201D} (1 Peter 3:14)");
}

TEST_F(CopyAssembly, WorkedExampleWithAllReferencesTogether) {
  const std::string out = copy(builtin_.copyWith({.groupAllReferencesTogether = true}), samples_);
  EXPECT_TRUE(out.starts_with("{201C}But I have trusted in thy mercy; my heart shall rejoice in thy salvation.{201D}"
                              "{000A}{201C}I write unto you,"))
      << out;
  EXPECT_TRUE(out.ends_with("happy are ye.{201D} (Psalms 13:5; 1 John 2:12-13; 1 John 2:15; Nehemiah 7:73; "
                            "1 Peter 3:14)"))
      << out;
  // The parenthesis before Psalms is also the last one in the text, so no later reference opened
  // its own.
  EXPECT_EQ(out.find("(Psalms"), out.rfind("("));
}

TEST_F(CopyAssembly, WorkedExampleWithoutVerseText) {
  // Without verse text the range depends on groupConsecutiveReferences, which the built-in profile
  // has off: 2:12 and 2:13 stay apart here and become 2:12-13 in the next check. With verse text,
  // the verse grouping made that range.
  EXPECT_EQ(copy(builtin_.copyWith({.includeVerse = false}), samples_),
            "(Psalms 13:5){000A}(1 John 2:12){000A}(1 John 2:13){000A}(1 John 2:15){000A}(Nehemiah 7:73){000A}"
            "(1 Peter 3:14)");
  EXPECT_EQ(copy(builtin_.copyWith({.includeVerse = false, .groupConsecutiveReferences = true}), samples_),
            "(Psalms 13:5){000A}(1 John 2:12-13){000A}(1 John 2:15){000A}(Nehemiah 7:73){000A}(1 Peter 3:14)");
}

TEST_F(CopyAssembly, EmptyResults) {
  EXPECT_EQ(copy(builtin_, {}), "");
  EXPECT_EQ(copy(builtin_.copyWith({.includeVerse = false, .includeReference = false}), samples_), "");
}

TEST_F(CopyAssembly, Grouping) {
  const CopyProfile bare = builtin_.copyWith({.setVerseInQuotes = false, .includeReference = false});
  // A run has to go upwards: verse 6 before verse 5 makes two blocks, kept in the given order and
  // not sorted.
  EXPECT_EQ(copy(bare, {at(2, 6, u"six"), at(2, 5, u"five")}), "six{000A}five");
  EXPECT_EQ(copy(bare, {at(2, 5, u"five"), at(2, 5, u"five")}), "five{000A}five");
  // Inside a run the verses are joined by a space. The separator, a line feed in the built-in
  // profile, goes between runs.
  EXPECT_EQ(copy(bare, {at(2, 5, u"five"), at(2, 6, u"six")}), "five six");
  EXPECT_EQ(copy(bare.copyWith({.groupConsecutiveVerses = false}), {at(2, 5, u"five"), at(2, 6, u"six")}),
            "five{000A}six");
  EXPECT_EQ(copy(bare.copyWith({.separateVersesWith = u""}), {at(2, 5, u"a"), at(2, 9, u"b")}), "a{000A}b");
  EXPECT_EQ(copy(bare.copyWith({.separateVersesWith = u" | "}), {at(2, 5, u"a"), at(2, 9, u"b")}), "a | b");
  // A run across chapters cites both ends.
  EXPECT_EQ(copy(builtin_.copyWith({.setVerseInQuotes = false}), {at(2, 999, u"a"), at(3, 0, u"b")}),
            "a b (Psalms 2:999; 3:0)");
}

TEST_F(CopyAssembly, ReferencePositions) {
  // The custom text between verse and reference is used when both share a line. Above and below
  // put a line feed there instead, so the last two results have no tilde.
  const CopyProfile p = builtin_.copyWith({.setVerseInQuotes = false, .customTextBetweenVerseAndReference = u" ~ "});
  const std::vector<CopyVerseOccurrence> one = {at(1, 1, u"Blessed")};
  EXPECT_EQ(copy(p.copyWith({.referencePosition = ReferencePosition::beforeVerse}), one), "(Psalms 1:1) ~ Blessed");
  EXPECT_EQ(copy(p.copyWith({.referencePosition = ReferencePosition::afterVerse}), one), "Blessed ~ (Psalms 1:1)");
  EXPECT_EQ(copy(p.copyWith({.referencePosition = ReferencePosition::aboveVerse}), one), "(Psalms 1:1){000A}Blessed");
  EXPECT_EQ(copy(p.copyWith({.referencePosition = ReferencePosition::belowVerse}), one), "Blessed{000A}(Psalms 1:1)");
}

TEST_F(CopyAssembly, GroupedReferencesWithoutVerseText) {
  const CopyProfile p = builtin_.copyWith({.includeVerse = false, .groupAllReferencesTogether = true});
  const std::vector<CopyVerseOccurrence> two = {at(1, 1, u"a"), at(1, 3, u"b")};
  // The glue between verse and references stays even though the verse part is empty. The built-in
  // space therefore leads the result here, and the line feed of aboveVerse trails it in the next
  // check.
  EXPECT_EQ(copy(p, two), "{0020}(Psalms 1:1; Psalms 1:3)");
  EXPECT_EQ(copy(p.copyWith({.referencePosition = ReferencePosition::aboveVerse}), two),
            "(Psalms 1:1; Psalms 1:3){000A}");
}

TEST_F(CopyAssembly, QuotesFromTheTypographicProfile) {
  const CopyProfile p = builtin_.copyWith({.includeReference = false});
  const std::vector<CopyVerseOccurrence> one = {at(1, 1, u"Blessed")};
  // The two marks work as a pair: if either is 0, both sides fall back to the straight quote, so
  // open and close cannot differ in style.
  EXPECT_EQ(copy(p, one, plainQuotes().copyWith({.quoteLevel1Open = 0})), "\"Blessed\"");
  EXPECT_EQ(copy(p, one, plainQuotes().copyWith({.quoteLevel1Close = 0})), "\"Blessed\"");
  EXPECT_EQ(copy(p, one, plainQuotes().copyWith({.quoteLevel1Space = 0x202F})), "{201C}{202F}Blessed{202F}{201D}");
  // A stored code point that names no character is none, not a failed copy.
  EXPECT_EQ(copy(p, one, plainQuotes().copyWith({.quoteLevel1Open = 0x110000})), "\"Blessed\"");
  // An invalid space is dropped by itself and leaves the curly marks in force, unlike an invalid
  // mark.
  EXPECT_EQ(copy(p, one, plainQuotes().copyWith({.quoteLevel1Space = -1})), "{201C}Blessed{201D}");
}

TEST_F(CopyAssembly, VerseInQuotesNestsTheVerseOwnQuotes) {
  const CopyProfile p = builtin_.copyWith({.includeReference = false});
  const std::vector<CopyVerseOccurrence> one = {at(1, 1, u"He said \"go\" now")};
  EXPECT_EQ(copy(p, one, seedTypographicProfiles()[0]), "{201C}He said {2018}go{2019} now{201D}");
}

TEST_F(CopyAssembly, ParagraphBreaks) {
  const CopyProfile p = builtin_.copyWith({.setVerseInQuotes = false, .includeReference = false});
  const auto with = [&](std::u16string replacement, std::u16string text) {
    return copy(p.copyWith({.replaceNewParagraphWith = std::move(replacement)}), {at(1, 1, std::move(text))});
  };
  EXPECT_EQ(with(u"\n\n", u"a\nb"), "a{000A}{000A}b");
  EXPECT_EQ(with(u"\n\n", u"a\n\nb"), "a{000A}{000A}{000A}{000A}b");
  // Three CRLF breaks in a row give one replacement, and four line feeds give two. Two
  // replacements side by side would read "/  /", but the double space comes out as one.
  EXPECT_EQ(with(u" / ", u"a\r\n\r\n\r\nb\n\n\n\nc"), "a / b / / c");
  EXPECT_EQ(with(u"", u"a\r\nb"), "a{000A}b");
}

TEST_F(CopyAssembly, CustomTextsGoInAsHeld) {
  // The first text holds a backslash and the letter n, not a line feed. Escapes are decoded when a
  // stored row is read, so the assembly passes both characters through.
  const CopyProfile p = builtin_.copyWith({.setVerseInQuotes = false,
                                           .customTextBeforeVerse = u"\\n> ",
                                           .customTextAfterVerse = u"  ...",
                                           .customTextBeforeReference = u"[",
                                           .customTextAfterReference = u"]"});
  // The dressing of the verse leaves the custom texts as they are.
  EXPECT_EQ(copy(p, {at(1, 1, u"a ... b")}, seedTypographicProfiles()[0]), "\\n> a {2026} b  ... [Psalms 1:1]");
}

TEST_F(CopyAssembly, UnknownBookReachesTheCaller) {
  const std::vector<CopyVerseOccurrence> stray = {{99, 1, 1, u"x"}};
  // No preview book has id 99, so citing it throws. The next check leaves the reference out and
  // the same occurrence copies normally.
  EXPECT_THROW(copy(builtin_, stray), ArgumentError);
  EXPECT_EQ(copy(builtin_.copyWith({.includeReference = false}), stray), "{201C}x{201D}");
}

TEST(CopyReferenceChoice, ResolvesInOrder) {
  auto fields = builtinNeutralReferenceProfile().fields();
  fields.id = "a";
  const ReferenceProfile a{fields};
  fields.id = "b";
  const ReferenceProfile b{fields};
  const std::vector<ReferenceProfile> list = {a, b};
  const CopyProfile copy = builtinDefaultCopyProfile();
  TypographicProfile typo = seedTypographicProfiles()[0];
  EXPECT_EQ(resolveReferenceProfileForCopy(copy, list, typo), builtinNeutralReferenceProfile());
  EXPECT_EQ(resolveReferenceProfileForCopy(copy.copyWith({.referenceProfileId = "b"}), list, typo).id(), "b");
  typo.defaultReferenceProfileId = "a";
  EXPECT_EQ(resolveReferenceProfileForCopy(copy, list, typo).id(), "a");
  // An id that is not in the list counts as unset, so the search moves on from the copy profile's
  // id to the typographic profile's default and then to the neutral profile. Here "gone" is passed
  // over and "a" is found.
  EXPECT_EQ(resolveReferenceProfileForCopy(copy.copyWith({.referenceProfileId = "gone"}), list, typo).id(), "a");
  typo.defaultReferenceProfileId = "gone";
  EXPECT_EQ(resolveReferenceProfileForCopy(copy.copyWith({.referenceProfileId = "gone"}), list, typo),
            builtinNeutralReferenceProfile());
  EXPECT_EQ(resolveReferenceProfileForCopy(copy.copyWith({.referenceProfileId = "b"}), {}, typo),
            builtinNeutralReferenceProfile());
}

TEST(CopyPreviewSamples, LanguageChoice) {
  // The part before the hyphen picks the language, whatever its case, so fr-CA and FR both give
  // French. A language without samples, such as pt-BR, gets the English ones.
  EXPECT_EQ(copyProfilePreviewBooks("fr-CA")[2].name, "N\xC3\xA9h\xC3\xA9mie");
  EXPECT_EQ(copyProfilePreviewBooks("FR")[3].abbreviations, std::vector<std::string>{"1P"});
  EXPECT_EQ(copyProfilePreviewBooks("pt-BR")[0].name, "Psalms");
  const auto fr = copyProfilePreviewVerses("fr-CA");
  ASSERT_EQ(fr.size(), 6u);
  EXPECT_EQ(fr[3].text, u"N'aimez pas le monde, ni les choses qui sont dans le monde.");
  EXPECT_EQ(copyProfilePreviewVerses("pt-BR")[0].text.substr(0, 14), u"But I have tru");
  EXPECT_NE(copyProfilePreviewVerses("en")[4].text.find(u"cities.\nAnd when"), std::u16string::npos);
  EXPECT_EQ(copyProfilePreviewBooks("en")[1].sortOrder, 62);
}

}  // namespace
}  // namespace lumenar
