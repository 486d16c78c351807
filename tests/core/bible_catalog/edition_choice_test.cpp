/*
 * Checks which edition key is picked from the tab's choice, the interface language and the saved
 * default, and the pick for automatic search, which goes by the language alone. One table of cases
 * runs against the loaded catalog and against the identities read from the same folder's front
 * matter, so both overloads must agree. With no editions the result is nullopt.
 */
#include "core/bible_catalog/edition_choice.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

// The id doubles as the abbreviation, so an expected key reads the same whichever of the two it is
// taken from.
std::string bibleDocument(const std::string& id, const std::string& language) {
  return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  id: " + id + "\n  abbr: " + id +
         "\n  language: " + language + "\n---\n1:1:1 a\n";
}

// Editions load in sorted file order: "a.en" (en), "b.fr" (fr), "c.pt" (pt-BR).
BibleCatalog threeEditions(const TempFolder& folder) {
  // The letters in the file names fix which edition comes first; the "de" and "english" cases rely
  // on it being "a.en".
  folder.write("bibles/bible.a.ormax", bibleDocument("a.en", "en"));
  folder.write("bibles/bible.b.ormax", bibleDocument("b.fr", "fr"));
  folder.write("bibles/bible.c.ormax", bibleDocument("c.pt", "pt-BR"));
  return BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles"));
}

TEST(EditionChoice, TheRuleInItsOrder) {
  TempFolder folder;
  const BibleCatalog catalog = threeEditions(folder);
  using Key = std::optional<std::string>;
  struct Case {
    const char* name;
    Key tab;
    const char* language;
    Key saved;
    Key expected;
  };
  // The saved value "auto" is no edition's key, so it falls through to the language just as "gone"
  // does.
  const Case cases[] = {
      {"the tab's choice wins over a loaded default", "c.pt", "fr", "a.en", "c.pt"},
      {"a tab choice not loaded is skipped", "gone", "fr", "a.en", "a.en"},
      {"the saved default before the language", std::nullopt, "fr", "c.pt", "c.pt"},
      {"auto goes to the language", std::nullopt, "fr", "auto", "b.fr"},
      {"a default not loaded goes to the language", std::nullopt, "fr", "gone", "b.fr"},
      {"an interface language matches a region of it", std::nullopt, "pt", std::nullopt, "c.pt"},
      {"letter case does not matter", std::nullopt, "FR", std::nullopt, "b.fr"},
      {"no edition in the language: the first", std::nullopt, "de", std::nullopt, "a.en"},
      {"a language name is no tag", std::nullopt, "english", std::nullopt, "a.en"},
  };
  // The editions' front matter, read before the catalog, gives the same.
  const std::vector<BibleEditionIdentity> identities = BibleCatalog::readEditionIdentities(folder.path("bibles"));
  for (const Case& c : cases) {
    EXPECT_EQ(resolveEditionAbbr(catalog, c.tab, c.language, c.saved), c.expected) << c.name;
    EXPECT_EQ(resolveEditionAbbr(identities, c.tab, c.language, c.saved), c.expected) << c.name;
  }
  EXPECT_EQ(resolveAutomaticSearchEditionAbbr(catalog, "fr"), "b.fr");
}

TEST(EditionChoice, AnEmptyCatalogGivesNoneWhateverIsAsked) {
  const BibleCatalog empty;
  // "a.en" is both the tab's choice and the saved default, yet a key with no edition behind it
  // must not come back.
  EXPECT_EQ(resolveEditionAbbr(empty, "a.en", "en", "a.en"), std::nullopt);
  EXPECT_EQ(resolveEditionAbbr(std::vector<BibleEditionIdentity>{}, "a.en", "en", "a.en"), std::nullopt);
  EXPECT_EQ(resolveAutomaticSearchEditionAbbr(empty, "en"), std::nullopt);
}

}  // namespace
}  // namespace lumenar
