/*
 * Runs text through the typographic rules of a profile and compares the result glyph by glyph.
 * Examples are written in a brace notation, where {201C} stands for the character with that hex
 * code, so dress converts the input, applies the rules and converts the result back. The rules act
 * on each other's output, for instance brackets go before spaces are tidied, so many cases check a
 * whole sentence and not one rule alone. The seeds supply the settings, and copyWith switches off
 * or bends one of them at a time; a changed seed therefore changes results here.
 */
#include "core/formatting/typographic_profile/typographic_rules.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/formatting/braces.h"

namespace lumenar {
namespace {

// Built on the first call and then shared, so the returned reference stays valid for the whole
// run. C++ makes this first call safe even when several threads arrive together.
const TypographicProfile& english() {
  static const TypographicProfile p = seedTypographicProfiles()[0];
  return p;
}
const TypographicProfile& french() {
  static const TypographicProfile p = seedTypographicProfiles()[1];
  return p;
}
const TypographicProfile& portuguese() {
  static const TypographicProfile p = seedTypographicProfiles()[2];
  return p;
}

// The level is the number of quotes already open where the text begins. At 1 the next quote opens
// depth 2, so English gives {2018} and not {201C}.
std::string dress(const TypographicProfile& profile, std::string_view text, int level = 0) {
  return toBraces(applyTypographicRules(profile, fromBraces(text), level));
}

// Holds the accessor function, not a profile, so a table entry is cheap to copy and the profile is
// fetched only when its case runs.
struct RuleCase {
  const TypographicProfile& (*profile)();
  const char* text;
  const char* expected;
  int startingQuoteLevel = 0;
};

class TypographicRulesExamples : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TypographicRulesExamples, DressesTheText) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(dress(c.profile(), c.text, c.startingQuoteLevel), c.expected) << c.text;
}

// Several cases pin down neighbouring rules. In "1-3 and 10 - 12" the tight hyphen becomes a range
// dash {2013}, while the spaced one becomes {2014} and loses its spaces. A comma gets a space even
// between digits ("1, 000"), but the period of 3.14 and the colon of 3:16 do not. A space at
// either end of a result is printed as {0020}, as in "...", where the space before the ellipsis
// stays although nothing precedes it.
INSTANTIATE_TEST_SUITE_P(
    Seeds, TypographicRulesExamples,
    ::testing::Values(
        RuleCase{english, "He said, \"Go now.\" Then he left.", "He said, {201C}Go now.{201D} Then he left."},
        RuleCase{english, "\"She said 'yes' to me.\"", "{201C}She said {2018}yes{2019} to me.{201D}"},
        RuleCase{english, "It's John's book and the boys' toys.",
                 "It{2019}s John{2019}s book and the boys{2019} toys."},
        RuleCase{english, "rock 'n' roll", "rock {201C}n{201D} roll"},
        RuleCase{english, "closed\" and \"New\" text", "closed{2019} and {2018}New{2019} text"},
        RuleCase{english, "He said \"go\"", "He said {2018}go{2019}", 1},
        RuleCase{english, "Wait... then go!", "Wait {2026} then go!"},
        RuleCase{english, "Verses 1-3 and 10 - 12; see 3:16.", "Verses 1{2013}3 and 10{2014}12; see 3:16."},
        RuleCase{english, "word-word, a -b", "word-word, a{2014}b"},
        RuleCase{english, "1,000 men and 3.14 feet", "1, 000 men and 3.14 feet"},
        RuleCase{english, "end.Next (see v. 3.) Hello ?", "end. Next (see v. 3.) Hello?"},
        RuleCase{english, "a ;b and a , b", "a; b and a , b"},
        RuleCase{english, "...", "{0020}{2026}"},
        RuleCase{french, "Il dit : \"Va !\" Puis il partit.",
                 "Il dit{202F}: {00AB}{00A0}Va{2009}!{00A0}{00BB} Puis il partit."},
        RuleCase{french, "L'homme du coeur.", "L{2019}homme du c{0153}ur."},
        RuleCase{french, "Quoi? Non; oui.", "Quoi{2009}? Non{2009}; oui."},
        RuleCase{french, "word -", "word {2014}{0020}"},
        RuleCase{french, "well{2010}known", "well {2010} known"},
        RuleCase{portuguese, "a - b", "a {2014} b"}));

// Quote levels follow from depth: depths 1, 2 and 3 use levels 1, 2 and 3, and depth 4 starts over
// at level 1. The four closing quotes of the last case then unwind in reverse order: {00BB},
// {2019}, {201D}, {00BB}. A negative starting level counts as 0, so -3 still opens with {201C}.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TypographicRulesExamples,
    ::testing::Values(
        // A straight single quote at the very start opens level 1.
        RuleCase{english, "'Go,' he said", "{201C}Go,{201D} he said"},
        // A lone quote opens the level for depth d + 1.
        RuleCase{english, "\"", "{201C}"}, RuleCase{english, "'", "{201C}"},
        RuleCase{english, "\"", "{2018}", 1}, RuleCase{english, "\"", "{201C}", -3},
        // Four periods give an ellipsis and a period.
        RuleCase{english, "Wait....", "Wait {2026}."},
        // Only the lower-case pair becomes the ligature.
        RuleCase{french, "Oeuvre OEuvre oeuvre", "Oeuvre OEuvre {0153}uvre"},
        // A combining mark makes the quote another cluster, left alone.
        RuleCase{english, "a \"{0301}b", "a \"{0301}b"},
        // Note and style markers are neither word characters nor of interest.
        RuleCase{english, "word{E000}'s", "word{E000}{2019}s"},
        // Brackets go before the spaces are tidied.
        RuleCase{english, "[the] Lord  said", "the Lord said"},
        // Three levels cycle: depth 4 uses level 1 again.
        RuleCase{french, "\"a \"b \"c \"d\"\"\"\"", "{00AB}{00A0}a {201C}b {2018}c {00AB}{00A0}d{00A0}{00BB}{2019}{201D}{00A0}{00BB}"}));

TEST(TypographicRules, NeutralProfileOnlyTidiesSpaces) {
  const auto neutral = builtinNeutralTypographicProfile();
  // The no-break space turns into a plain one and both ends are trimmed, but the tab stays, and so
  // does the space after it.
  EXPECT_EQ(dress(neutral, "  In the{00A0}beginning\t \"God\"...  "), "In the beginning{0009} \"God\"...");
  // A run of different kinds of space shrinks to a single plain space.
  EXPECT_EQ(dress(neutral, "a  {2009}{202F}b"), "a b");
}

TEST(TypographicRules, EmptyResults) {
  EXPECT_EQ(dress(english(), ""), "");
  EXPECT_EQ(dress(english(), "   {00A0} "), "");
  // A line feed is trimmed at the ends as well, so text of nothing but white space becomes empty.
  EXPECT_EQ(dress(builtinNeutralTypographicProfile(), " \n "), "");
}

// Another dash rule still catches a hyphen with a space on at least one side, so switching this
// one off alone does not keep the hyphen.
TEST(TypographicRules, SpacedHyphenBecomesADashEvenWithItsRuleOff) {
  const auto p = english().copyWith({.replaceSpacedHyphenToDash = false});
  EXPECT_EQ(dress(p, "a - b"), "a{2014}b");
  EXPECT_EQ(dress(p, "a- b"), "a{2014}b");
}

TEST(TypographicRules, ApostropheWithoutCurvedQuotes) {
  const auto p = builtinNeutralTypographicProfile().copyWith({.replaceApostropheToTypeset = true});
  // Only a quote right after a word character counts as an apostrophe. The one before "here"
  // follows a space and stays straight, the one after it is replaced.
  EXPECT_EQ(dress(p, "It's 'here'"), "It{2019}s 'here{2019}");
}

TEST(TypographicRules, CurvedQuotesOffLeavesQuotesAlone) {
  const auto p = english().copyWith({.replaceQuotesToCurved = false});
  // The reverse setting: the double quotes stay as typed while the apostrophe inside the word is
  // still replaced.
  EXPECT_EQ(dress(p, "\"It's\" done"), "\"It{2019}s\" done");
}

TEST(TypographicRules, TwoSpacesAfterMarks) {
  const auto p = english().copyWith(
      {.spaceNumberAfterPeriodEllipsis = 2, .spaceNumberAfterExclamationQuestion = 2, .spaceNumberAfterColon = 2});
  // The count also applies where no space was typed ("Three:four"), and the last period gets none
  // because nothing follows it.
  EXPECT_EQ(dress(p, "One. Two! Three:four."), "One.  Two!  Three:  four.");
}

// Covers each way to be invalid: above the last code point 0x10FFFF, negative, and in the
// surrogate range. A setting read as none then acts as unset: "1-3" keeps its typed hyphen, and
// the colon and the ellipsis close up to the text before them.
TEST(TypographicRules, CodePointsThatNameNoCharacterAreNone) {
  // Stored profiles may hold any integer; none of these may reach the text.
  const auto p = english().copyWith({.quoteLevel1Space = 0x110000,
                                     .quoteLevel2Open = -5,
                                     .rangeDashType = 0xD800,
                                     .spaceBeforeEllipsis = 0x7FFFFFFF,
                                     .spaceBeforeColon = 0xDFFF});
  // Level 2 is unusable, so level 1 serves every depth.
  EXPECT_EQ(dress(p, "\"a 'b'\" 1-3 : x..."), "{201C}a {201C}b{201D}{201D} 1-3: x{2026}");
}

// The level counts as usable because its opening glyph is set. Only the missing glyph is not
// replaced, and no character is lost.
TEST(TypographicRules, UsedLevelWithoutClosingGlyphKeepsTheTypedQuote) {
  const auto p = english().copyWith({.quoteLevel1Close = 0});
  EXPECT_EQ(dress(p, "\"a\""), "{201C}a\"");
}

// These glyphs take two UTF-16 units each and must be written and compared as one character; the
// period after the closing one stays attached.
TEST(TypographicRules, SupplementaryGlyphsAndText) {
  const auto p = english().copyWith({.quoteLevel1Open = 0x1F600, .quoteLevel1Close = 0x1F601});
  EXPECT_EQ(dress(p, "{1D400} \"x\"."), "{1D400} {1F600}x{1F601}.");
}

TEST(TypographicRules, LineBreaksOpenQuotesAndStayInPlace) {
  // A line feed is no quote glyph, so the period still gets its space.
  EXPECT_EQ(dress(english(), "first.\n\"Second\""), "first. {000A}{201C}Second{201D}");
  // CR LF is one cluster, which is no line break: the quote after it closes.
  EXPECT_EQ(dress(english(), "a:\r\n\"b\""), "a: {000D}{000A}{2019}b{201D}");
}

TEST(TypographicRules, LongRunOfMarksIsHandledToTheEnd) {
  // Every cluster is a mark and every mark inserts a cluster.
  const std::u16string out = applyTypographicRules(english(), std::u16string(3000, u','));
  std::u16string expected = u",";
  // Each comma but the first gains a space before it, so 3000 units grow to 5999. A scan that kept
  // the old length would stop halfway.
  for (int i = 1; i < 3000; ++i) expected += u" ,";
  EXPECT_EQ(out, expected);
}

TEST(TypographicRules, SafeFromSeveralThreads) {
  const std::u16string text = fromBraces("Il dit : \"Va !\" Puis il partit.");
  const std::u16string expected = fromBraces("Il dit{202F}: {00AB}{00A0}Va{2009}!{00A0}{00BB} Puis il partit.");
  std::vector<std::thread> threads;
  // One slot for each thread, so the counters need no lock. They are read only after the joins,
  // and the checks run on the main thread.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i)
        if (applyTypographicRules(french(), text) != expected) ++failures[static_cast<std::size_t>(t)];
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace lumenar
