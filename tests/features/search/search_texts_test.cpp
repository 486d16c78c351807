/*
 * Checks the texts and small decisions around a search: the summary line, the labels and state of
 * the option menus, and the cleaning of pasted query text. The summary tests build a history frame
 * from a query and a made-up outcome, then compare the finished sentence or its list of terms. The
 * menu tests use plain values whose methods return changed copies, so earlier values stay usable
 * for comparison. Expected sentences are spelled out per language, since plural rules and decimal
 * signs differ between them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/bible_catalog/default_book_table.h"
#include "features/search/models/query_field_text.h"
#include "features/search/models/search_option_menus.h"
#include "features/search/models/search_summary_text.h"
#include "support/decimal_comma_locale.h"

namespace lumenar {
namespace {

using std::chrono::microseconds;

const AppLocalizations kEn(AppLocale::en);
const AppLocalizations kFr(AppLocale::fr);
const AppLocalizations kPt(AppLocale::pt);
const AppLocalizations kPtBr(AppLocale::ptBr);

constexpr TextSearchOptions kOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

// The edition and the results order are fixed, as the summary tests vary just the query, the
// outcome and the options. The outcome is moved into shared, read-only storage, as a history frame
// holds it.
SearchHistoryFrame frameOf(std::u16string query, SearchOutcome outcome, TextSearchOptions options = kOptions) {
  return SearchHistoryFrame{std::move(query), "KJV", options, std::make_shared<const SearchOutcome>(std::move(outcome)),
                            {}, SearchHitSortMode::resultsOrder, VerseKeySet{}};
}

// `hits` sets the verse count and `occurrences` the keyword count independently, so a test can
// combine 2 verses with 1 occurrence and check each plural by itself.
SearchOutcome outcomeWith(std::size_t hits, std::int64_t occurrences, std::int64_t micros,
                          SearchExecutionPath path = SearchExecutionPath::text) {
  SearchOutcome outcome;
  outcome.hits.resize(hits);
  outcome.keywordOccurrences = occurrences;
  outcome.elapsed = microseconds(micros);
  outcome.path = path;
  return outcome;
}

TEST(SearchSummary, SecondsHaveTwoDecimalsInTheInterfaceLanguage) {
  struct Case {
    std::int64_t micros;
    const char* en;
    const char* fr;
  };
  // Halves round up: 5000 microseconds are 0.005 s and give 0.01, while 4999 give 0.00. 1225000
  // gives 1.23, where rounding halves to even would give 1.22. 99995000 carries through every
  // digit to 100.00.
  const Case cases[] = {
      {1234567, "1.23", "1,23"}, {0, "0.00", "0,00"},       {5000, "0.01", "0,01"},
      {4999, "0.00", "0,00"},    {1235000, "1.24", "1,24"}, {1225000, "1.23", "1,23"},
      {99995000, "100.00", "100,00"}, {12000000, "12.00", "12,00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatSearchEngineSeconds(kEn, microseconds(c.micros)), c.en) << c.micros;
    EXPECT_EQ(formatSearchEngineSeconds(kFr, microseconds(c.micros)), c.fr) << c.micros;
  }
  EXPECT_EQ(formatSearchEngineSeconds(kPt, microseconds(1234567)), "1,23");
  EXPECT_EQ(formatSearchEngineSeconds(kPtBr, microseconds(1234567)), "1,23");
}

TEST(SearchSummary, SecondsIgnoreTheProcessLocale) {
  // GTK sets the process locale from the environment; one with a decimal
  // comma must not turn the English point into a comma.
  DecimalCommaLocale comma;
  // Without this check the test would pass for the wrong reason on a machine where the comma
  // locale could not be set.
  ASSERT_TRUE(comma.active()) << comma.error();
  EXPECT_EQ(formatSearchEngineSeconds(kEn, microseconds(1234567)), "1.23");
}

TEST(SearchSummary, PrefixesByPathCountAndLanguage) {
  struct Case {
    const AppLocalizations* l10n;
    SearchOutcome outcome;
    const char* expected;
  };
  // Verse and occurrence counts choose their plural separately, and French treats 0 occurrences as
  // singular where English and Portuguese use the plural. A reference lookup has no keywords, so
  // its sentence drops the bracket and ends in a full stop instead of introducing a list of terms
  // with a colon.
  const Case cases[] = {
      {&kEn, outcomeWith(12, 30, 1234567), "12 verses found (30 keyword occurrences) in 1.23 sec.:"},
      {&kEn, outcomeWith(1, 1, 1234567), "1 verse found (1 keyword occurrence) in 1.23 sec.:"},
      {&kEn, outcomeWith(0, 0, 1234567), "0 verses found (0 keyword occurrences) in 1.23 sec.:"},
      {&kPt, outcomeWith(0, 0, 1234567), "0 versos encontrados (0 ocorrências de palavra-chave) em 1,23 seg.:"},
      {&kFr, outcomeWith(0, 0, 1234567), "0 versets trouvés (0 occurrence de mot clé) en 1,23 sec. :"},
      {&kFr, outcomeWith(2, 1, 1234567), "2 versets trouvés (1 occurrence de mot clé) en 1,23 sec. :"},
      {&kEn, outcomeWith(1, 0, 10000, SearchExecutionPath::reference), "1 verse found in 0.01 sec."},
      {&kFr, outcomeWith(0, 0, 10000, SearchExecutionPath::reference), "0 versets trouvés en 0,01 sec."},
      {&kPt, outcomeWith(3, 0, 10000, SearchExecutionPath::reference), "3 versos encontrados em 0,01 seg."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searchSummaryLine(*c.l10n, frameOf(u"x", c.outcome), defaultBookTable()).prefix, c.expected);
  }
}

TEST(SearchSummary, TermsFollowATextSearchWithoutItsScope) {
  // The scope directive "@NT" limits where the search looks and is not a keyword, so "love" is the
  // single term and takes colour 0.
  const auto terms = searchSummaryLine(kEn, frameOf(u"love @NT", outcomeWith(1, 1, 0)), defaultBookTable()).terms;
  EXPECT_EQ(terms, (std::vector<SearchSummaryTerm>{{u"love", 0}}));

  // The asterisks stay in the displayed term. The number is its position among the keywords, which
  // ties its colour in the summary to its place in the query.
  EXPECT_EQ(searchSummaryTerms(frameOf(u"grace *faith*", outcomeWith(1, 1, 0)), defaultBookTable()),
            (std::vector<SearchSummaryTerm>{{u"grace", 0}, {u"*faith*", 1}}))
      << "each term as typed, on its palette colour";
  // In phrase mode the words match as one unit, so both carry -1 in place of a colour of their
  // own.
  EXPECT_EQ(searchSummaryTerms(frameOf(u"grace faith", outcomeWith(1, 1, 0), kOptions.withCombine(SearchCombine::phrase)),
                               defaultBookTable()),
            (std::vector<SearchSummaryTerm>{{u"grace", -1}, {u"faith", -1}}))
      << "phrase colours under the phrase mode";
  // "John 3:16" was resolved as a reference, and the outcome's path says so. The words of the
  // query must then not be listed as keywords.
  EXPECT_TRUE(searchSummaryTerms(frameOf(u"John 3:16", outcomeWith(1, 0, 0, SearchExecutionPath::reference)),
                                 defaultBookTable())
                  .empty());
}

TEST(SearchOptionMenus, LabelsInEveryLanguage) {
  EXPECT_EQ(searchCombineLabel(kEn, SearchCombine::inOrder), "Keywords in order");
  EXPECT_EQ(searchCombineLabel(kFr, SearchCombine::inOrder), "Mots clés dans l\u2019ordre");
  EXPECT_EQ(searchCombineLabel(kPtBr, SearchCombine::phrase), "Frase exata");
  EXPECT_EQ(searchAffixLabel(kEn, SearchAffix::suffix), "End of word");
  EXPECT_EQ(searchAffixLabel(kFr, SearchAffix::infix), "Partie de mot");
  EXPECT_EQ(searchAffixLabel(kPt, SearchAffix::full), "Texto Completo");
}

TEST(SearchOptionMenus, EntriesMarkTheCurrentValueAndAChoiceReplacesOneField) {
  // Entries keep a fixed order whatever is selected: any order, in order, phrase. The selected one
  // is therefore found at index 2 here, and at index 1 for the prefix affix below.
  const auto combines = searchCombineMenuEntries(kEn, kOptions.withCombine(SearchCombine::phrase));
  ASSERT_EQ(combines.size(), 3u);
  EXPECT_EQ(combines[0], (SearchOptionMenuEntry<SearchCombine>{SearchCombine::anyOrder, "Keywords", false}));
  EXPECT_EQ(combines[2], (SearchOptionMenuEntry<SearchCombine>{SearchCombine::phrase, "Exact phrase", true}));
  const auto affixes = searchAffixMenuEntries(kEn, kOptions);
  ASSERT_EQ(affixes.size(), 4u);
  EXPECT_TRUE(affixes[1].selected);
  EXPECT_EQ(affixes[1].label, "Start of word");

  // The chips follow the order case, accents, punctuation, and show that the last three values of
  // `kOptions` are these flags.
  const auto chips = searchOptionFlagChips(kFr, kOptions);
  EXPECT_EQ(chips, (std::vector<SearchOptionFlagChip>{{SearchOptionFlag::ignoreCase, "Ignorer la casse", true},
                                                      {SearchOptionFlag::ignoreAccents, "Ignorer les accents", true},
                                                      {SearchOptionFlag::ignorePunctuation, "Ignorer la ponctuation", false}}));
  // Compares the whole option set, so a toggle that disturbed another field would fail here.
  const TextSearchOptions toggled = withSearchOptionFlag(kOptions, SearchOptionFlag::ignorePunctuation, true);
  EXPECT_TRUE(textSearchOptionsIdentical(toggled, kOptions.withIgnorePunctuation(true)));
}

// The claim records which menu is open. A menu asks whether it must collapse, and the answer is
// yes when another one holds the claim.
TEST(SearchOptionMenus, OneMenuOpenAtATime) {
  const SearchOptionsMenuClaim combine = SearchOptionsMenuClaim{}.claim(SearchOptionsMenuKind::combine);
  EXPECT_FALSE(combine.mustCollapse(SearchOptionsMenuKind::combine));
  const SearchOptionsMenuClaim scope = combine.claim(SearchOptionsMenuKind::scope);
  EXPECT_TRUE(scope.mustCollapse(SearchOptionsMenuKind::combine)) << "opening the picker closes the menu";
  // The combine menu closes because the scope picker took over, and its release arrives
  // afterwards. Accepting it would clear the picker's claim and leave an open menu unrecorded.
  EXPECT_EQ(scope.release(SearchOptionsMenuKind::combine), scope) << "a stale release is ignored";
  EXPECT_EQ(scope.release(SearchOptionsMenuKind::scope), SearchOptionsMenuClaim{});
  // With no claim at all, nothing has to close.
  EXPECT_FALSE(SearchOptionsMenuClaim{}.mustCollapse(SearchOptionsMenuKind::affix));
}

TEST(SearchOptionMenus, AChangeRerunsOnlyWhenItChangesSomethingAndTheQueryIsNotBlank) {
  EXPECT_EQ(textOptionsChangeFor(kOptions, kOptions, u"love"), TextOptionsChange::ignored);
  // The query is a space and a no-break space, and both count as blank. The new affix is kept for
  // the next search, but nothing is run.
  EXPECT_EQ(textOptionsChangeFor(kOptions, kOptions.withAffix(SearchAffix::full), u" \u00a0"), TextOptionsChange::stored);
  EXPECT_EQ(textOptionsChangeFor(kOptions, kOptions.withAffix(SearchAffix::full), u" love"),
            TextOptionsChange::storedAndRerun);
}

TEST(QueryFieldText, ControlCharactersBecomeSpacesAndOtherTextStays) {
  struct Case {
    std::string pasted;
    std::string taken;
  };
  // Each control character gives its own space, so "\r\n" becomes two and runs are not merged. Of
  // an escape sequence just the escape byte is replaced, and the printable "[31m" stays. The
  // literal around \x7F is split because a following "c" would be read as another hex digit. C1
  // controls are C2 80 to C2 9F, so C2 A0 is the first sequence left alone. A lone C2 at the end
  // has no second byte to test and is kept.
  const Case cases[] = {
      {"light", "light"},
      {"in\tthe\nbeginning\r\n", "in the beginning  "},
      {"\x1B[31mlove\x1B[0m", " [31mlove [0m"},
      {"a\bb\x7F" "c", "a b c"},
      {"\x01\x1F", "  "},
      // C1 controls are two bytes in UTF-8 and one space each.
      {"grace\xC2\x85peace\xC2\x9F", "grace peace "},
      // The characters right beside the C1 range stay.
      {"caf\xC3\xA9 \xC2\xA0 \xC2\xBF \xE2\x80\x94", "caf\xC3\xA9 \xC2\xA0 \xC2\xBF \xE2\x80\x94"},
      {"\xC2", "\xC2"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(controlCharactersAsSpaces(c.pasted), c.taken) << c.pasted;
}

}  // namespace
}  // namespace lumenar
