/*
 * Checks the texts the program shows, from choosing a language set to filling in a pattern. One
 * group of tests goes through the lookup by language and country, including the error for a locale
 * without a set. Another builds AppLocalizations straight from an AppLocale and compares the
 * finished sentences, plural forms among them. The table tests walk the message ids instead of the
 * accessors, so a newly added message is covered without a new test. The tests share no changing
 * state and can run in any order.
 */
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace lumenar {
namespace {

// The table tests loop over this list, so a locale added to AppLocale must be added here too or
// its texts go unchecked.
const std::vector<AppLocale> kAllLocales{AppLocale::en, AppLocale::fr, AppLocale::pt,
                                         AppLocale::ptBr};

// The country decides between two sets for Portuguese alone: pt with BR gives pt_BR, while pt with
// PT, AO or no country gives pt. For the other languages it is dropped, so fr with CA is plain fr.
TEST(LookupAppLocalizations, ChoosesTheSetByLanguageAndBrazil) {
  struct Case {
    std::string language;
    std::string country;
    std::string localeName;
    std::string trackerTitle;
  };
  const std::vector<Case> cases{
      {"pt", "BR", "pt_BR", "Rastreamento"},
      {"pt", "PT", "pt", "Rastreamento"},
      {"pt", "", "pt", "Rastreamento"},
      {"pt", "AO", "pt", "Rastreamento"},
      {"fr", "CA", "fr", "Suivi"},
      {"fr", "", "fr", "Suivi"},
      {"en", "GB", "en", "Tracker"},
      {"en", "", "en", "Tracker"},
      // Brazil only matters for Portuguese.
      {"en", "BR", "en", "Tracker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language + "_" + c.country);
    const auto l10n = lookupAppLocalizations(c.language, c.country);
    EXPECT_EQ(l10n.localeName(), c.localeName);
    EXPECT_EQ(l10n.trackerPlaceholderTitle(), c.trackerTitle);
  }
  // The Brazilian set has its own locale value but reports the bare language code, so
  // languageCode() cannot tell it from Portuguese.
  EXPECT_EQ(lookupAppLocalizations("pt", "BR").locale(), AppLocale::ptBr);
  EXPECT_EQ(lookupAppLocalizations("pt", "BR").languageCode(), "pt");
}

// The message joins language and country with an underscore, and leaves the underscore out when
// the country is empty: "de_DE" but "de". Replaced codes are renamed on either side, iw to he and
// ZR to CD. The match is case-sensitive, so "EN" fails and is named as it was given.
TEST(LookupAppLocalizations, UnsupportedLocaleFailsNamingTheLocale) {
  struct Case {
    std::string language;
    std::string country;
    std::string message;
  };
  const std::vector<Case> cases{
      {"de", "DE",
       "AppLocalizations.delegate failed to load unsupported locale \"de_DE\"."},
      {"de", "", "AppLocalizations.delegate failed to load unsupported locale \"de\"."},
      // Deprecated codes are named in their current form.
      {"iw", "IL", "AppLocalizations.delegate failed to load unsupported locale \"he_IL\"."},
      {"ln", "ZR", "AppLocalizations.delegate failed to load unsupported locale \"ln_CD\"."},
      {"EN", "", "AppLocalizations.delegate failed to load unsupported locale \"EN\"."},
      {"", "", "AppLocalizations.delegate failed to load unsupported locale \"\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language + "_" + c.country);
    try {
      lookupAppLocalizations(c.language, c.country);
      // Reached only when the lookup returns. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const UnsupportedLocaleError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// The argument is a bare language code, compared exactly: "pt_BR" is refused although that locale
// has a set, and so is "FR".
TEST(AppLocalizationsIsSupported, AcceptsTheThreeLanguagesOnly) {
  EXPECT_TRUE(AppLocalizations::isSupported("en"));
  EXPECT_TRUE(AppLocalizations::isSupported("fr"));
  EXPECT_TRUE(AppLocalizations::isSupported("pt"));
  EXPECT_FALSE(AppLocalizations::isSupported("de"));
  EXPECT_FALSE(AppLocalizations::isSupported("pt_BR"));
  EXPECT_FALSE(AppLocalizations::isSupported("FR"));
  EXPECT_FALSE(AppLocalizations::isSupported(""));
  // Every supported locale looks up without failing, in the declared order.
  std::vector<std::string> names;
  // Collects the names in the order of kSupportedAppLocales, so the comparison below fails on a
  // reordered list as well as on a missing or extra locale.
  for (const auto& code : kSupportedAppLocales) {
    EXPECT_TRUE(AppLocalizations::isSupported(code.language));
    names.emplace_back(lookupAppLocalizations(code.language, code.country).localeName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"en", "fr", "pt", "pt_BR"}));
}

// Both summaries must agree on the form for a count. Zero takes the plural wording in the four
// sets, French included, and 1000000 is written without grouping marks. The hits text and the
// seconds arrive as finished strings, which is why "3 hits" stays English inside the French and
// Portuguese sentences.
TEST(AppLocalizationsPlural, SearchSummaryFormsPerLanguageAndCount) {
  struct Case {
    AppLocale locale;
    std::int64_t count;
    std::string reference;
    std::string search;
  };
  const std::vector<Case> cases{
      {AppLocale::en, 0, "0 verses found in 0.02 sec.", "0 verses found (3 hits) in 0.02 sec.:"},
      {AppLocale::en, 1, "1 verse found in 0.02 sec.", "1 verse found (3 hits) in 0.02 sec.:"},
      {AppLocale::en, 2, "2 verses found in 0.02 sec.", "2 verses found (3 hits) in 0.02 sec.:"},
      {AppLocale::en, 1000000, "1000000 verses found in 0.02 sec.",
       "1000000 verses found (3 hits) in 0.02 sec.:"},
      {AppLocale::fr, 0, "0 versets trouvés en 0.02 sec.",
       "0 versets trouvés (3 hits) en 0.02 sec. :"},
      {AppLocale::fr, 1, "1 verset trouvé en 0.02 sec.", "1 verset trouvé (3 hits) en 0.02 sec. :"},
      {AppLocale::fr, 2, "2 versets trouvés en 0.02 sec.",
       "2 versets trouvés (3 hits) en 0.02 sec. :"},
      {AppLocale::fr, 1000000, "1000000 versets trouvés en 0.02 sec.",
       "1000000 versets trouvés (3 hits) en 0.02 sec. :"},
      {AppLocale::pt, 0, "0 versos encontrados em 0.02 seg.",
       "0 versos encontrados (3 hits) em 0.02 seg.:"},
      {AppLocale::pt, 1, "1 verso encontrado em 0.02 seg.",
       "1 verso encontrado (3 hits) em 0.02 seg.:"},
      {AppLocale::pt, 2, "2 versos encontrados em 0.02 seg.",
       "2 versos encontrados (3 hits) em 0.02 seg.:"},
      {AppLocale::pt, 1000000, "1000000 versos encontrados em 0.02 seg.",
       "1000000 versos encontrados (3 hits) em 0.02 seg.:"},
      {AppLocale::ptBr, 0, "0 versos encontrados em 0.02 seg.",
       "0 versos encontrados (3 hits) em 0.02 seg.:"},
      {AppLocale::ptBr, 1, "1 verso encontrado em 0.02 seg.",
       "1 verso encontrado (3 hits) em 0.02 seg.:"},
      {AppLocale::ptBr, 2, "2 versos encontrados em 0.02 seg.",
       "2 versos encontrados (3 hits) em 0.02 seg.:"},
      {AppLocale::ptBr, 1000000, "1000000 versos encontrados em 0.02 seg.",
       "1000000 versos encontrados (3 hits) em 0.02 seg.:"},
  };
  for (const auto& c : cases) {
    const AppLocalizations l10n(c.locale);
    SCOPED_TRACE(std::string(l10n.localeName()) + " " + std::to_string(c.count));
    EXPECT_EQ(l10n.searchSummaryTextReference(c.count, "0.02"), c.reference);
    EXPECT_EQ(l10n.searchSummaryTextSearch(c.count, "3 hits", "0.02"), c.search);
  }
}

TEST(AppLocalizationsPlural, CountIsWrittenInPlainDigitsWhateverTheLocale) {
  // Only exactly 1 takes the one form; -1 and large counts take the other form.
  const AppLocalizations fr(AppLocale::fr);
  // The seconds are text and keep their comma; the count is a number and gets no separators, even
  // at 1234567.
  EXPECT_EQ(fr.searchSummaryTextReference(-1, "1,50"), "-1 versets trouvés en 1,50 sec.");
  EXPECT_EQ(fr.searchSummaryTextReference(1234567, "1,50"), "1234567 versets trouvés en 1,50 sec.");
}

// Collects the names between single braces; being a set, it ignores order and repeats. A doubled
// brace is a literal one and is stepped over: in "{{tab}} {tab}" the search finds index 0, skips
// index 1, goes on from index 2 and finds the brace at index 8, which gives "tab" once.
std::set<std::string> placeholdersOf(const std::string& pattern) {
  std::set<std::string> names;
  for (std::size_t i = pattern.find('{'); i != std::string::npos; i = pattern.find('{', i + 1)) {
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      ++i;
      continue;
    }
    names.insert(pattern.substr(i + 1, pattern.find('}', i) - i - 1));
  }
  return names;
}

TEST(AppLocalizationsTables, EveryMessageHasATextInEveryLanguage) {
  // Must stop the test on a mismatch, because the loop below indexes kMessageKeys up to
  // kMessageCount.
  ASSERT_EQ(kMessageKeys.size(), kMessageCount);
  const AppLocalizations en(AppLocale::en);
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    const auto id = static_cast<MessageId>(i);
    SCOPED_TRACE(std::string(kMessageKeys[i]));
    const auto enPlaceholders = placeholdersOf(en.text(id));
    for (auto locale : kAllLocales) {
      const AppLocalizations l10n(locale);
      EXPECT_FALSE(l10n.text(id).empty()) << l10n.localeName();
      const auto names = placeholdersOf(l10n.text(id));
      // A dot in the key marks one form of a plural message, such as a key ending in ".one". A key
      // without a dot must use exactly the English placeholders in every language.
      if (kMessageKeys[i].find('.') == std::string_view::npos) {
        EXPECT_EQ(names, enPlaceholders) << l10n.localeName();
      } else {
        // A plural form may write its number out ("1 verse", "0 versets").
        const auto other = static_cast<MessageId>(kMessageKeys[i].ends_with(".zero")   ? i + 2
                                                  : kMessageKeys[i].ends_with(".one") ? i + 1
                                                                                       : i);
        // The English other form serves as the full set of names, and a form may use fewer but no
        // others. std::includes needs sorted ranges, which std::set provides.
        const auto all = placeholdersOf(en.text(other));
        EXPECT_TRUE(std::includes(all.begin(), all.end(), names.begin(), names.end()))
            << l10n.localeName();
      }
    }
  }
}

// The title is compared set against set, so it may be reworded as long as both agree. The body is
// pinned to its exact words.
TEST(AppLocalizationsTables, BrazilianSharesThePortugueseTextsItDoesNotOverride) {
  const AppLocalizations pt(AppLocale::pt);
  const AppLocalizations ptBr(AppLocale::ptBr);
  EXPECT_EQ(ptBr.trackerPlaceholderTitle(), pt.trackerPlaceholderTitle());
  EXPECT_EQ(ptBr.trackerPlaceholderBody(), "Marco do rastreador — leia os planos aqui mais tarde.");
}

// One literal is expected for the four locales, so translating any of these texts in a single
// language fails here. The paths and the tab title are inserted as given, whether the path is
// relative or absolute.
TEST(AppLocalizationsTables, StartUpScreensAndProductNameAreTheSameInEveryLanguage) {
  for (auto locale : kAllLocales) {
    const AppLocalizations l10n(locale);
    SCOPED_TRACE(std::string(l10n.localeName()));
    EXPECT_EQ(l10n.appTitle(), "Lumenar");
    EXPECT_EQ(l10n.dataRootErrorHeading(), "Lumenar cannot start");
    EXPECT_EQ(l10n.dataPathChoiceHeading(), "Lumenar cannot open your data folder");
    EXPECT_EQ(l10n.dataPathChoicePath("rel/data"), "Path: rel/data");
    EXPECT_EQ(l10n.dataPathChoiceResolvedTo("/home/u/gone/data"),
              "Resolved to: /home/u/gone/data");
    EXPECT_EQ(l10n.dataPathChoiceExplanation(),
              "You can quit and fix datapath.txt, or use the standard folder for this session "
              "only. The custom path in datapath.txt will not be changed.");
    EXPECT_EQ(l10n.dataPathChoiceUseStandardFolder(), "Use standard folder for this session");
    EXPECT_EQ(l10n.dataPathChoiceQuit(), "Quit");
    EXPECT_EQ(l10n.desktopWindowTitleWithTab("John 3"), "John 3 — Lumenar");
  }
}

TEST(AppLocalizationsTables, TrackerPageTexts) {
  EXPECT_EQ(AppLocalizations(AppLocale::en).trackerPlaceholderBody(),
            "Tracker milestone — reading plans here later.");
  EXPECT_EQ(AppLocalizations(AppLocale::fr).trackerPlaceholderBody(),
            "Jalon suivi — plans de lecture ici plus tard.");
}

// The pattern is read once from left to right. The value of n is itself "{tab}", so a second pass
// over the result would turn "<{tab}>" into "<John 3>". Text that cannot be filled, such as
// "{other}" or an unclosed "{tab", comes out unchanged instead of failing.
TEST(FormatMessage, ReplacesPlaceholdersOnce) {
  struct Case {
    std::string pattern;
    std::string expected;
  };
  const std::vector<MessageArg> args{{"tab", "John 3"}, {"n", "{tab}"}, {"empty", ""}};
  const std::vector<Case> cases{
      {"{tab} — Lumenar", "John 3 — Lumenar"},
      {"{tab}{tab}", "John 3John 3"},
      // A value is inserted as it is, not read for placeholders.
      {"<{n}>", "<{tab}>"},
      {"a{empty}b", "ab"},
      // Doubled braces are literal ones.
      {"{{tab}} {tab}", "{tab} John 3"},
      {"}}{{", "}{"},
      // A name without a value and a lone brace stay as written.
      {"{other} {tab", "{other} {tab"},
      {"x } y", "x } y"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(formatMessage(c.pattern, args), c.expected);
  }
}

// text() hands out the raw pattern with its braces, while format() fills it in. Equality follows
// the chosen set and not the way it was reached: pt built directly equals pt looked up for
// Portugal, but differs from ptBr although both report the same language.
TEST(AppLocalizations, FormatByIdUsesTheActiveLanguagesPattern) {
  const AppLocalizations fr(AppLocale::fr);
  EXPECT_EQ(fr.format(MessageId::desktopWindowTitleWithTab, {{"tab", "Jean 3"}}),
            "Jean 3 — Lumenar");
  EXPECT_EQ(fr.text(MessageId::desktopWindowTitleWithTab), "{tab} — Lumenar");
  EXPECT_EQ(AppLocalizations(AppLocale::pt), lookupAppLocalizations("pt", "PT"));
  EXPECT_FALSE(AppLocalizations(AppLocale::pt) == AppLocalizations(AppLocale::ptBr));
}

}  // namespace
}  // namespace lumenar
