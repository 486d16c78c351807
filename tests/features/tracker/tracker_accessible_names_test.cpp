/*
 * Checks the texts that name the tracker's book chips, chapter cells, list rows and colour
 * swatches in each interface language. Every test passes a naming function and its expected texts
 * to one helper, which calls the function once for each locale. The cases are chosen where the
 * wording changes: singular and plural, partly and fully read, with and without a goal, selected
 * or not.
 */
#include "features/tracker/models/tracker_accessible_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/tracker/tracker_colors.h"

namespace lumenar {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// The order matters: expected texts are matched to these locales by position, so a new locale
// needs a further text in every case.
constexpr AppLocale kLocales[] = {AppLocale::en, AppLocale::fr, AppLocale::pt, AppLocale::ptBr};

// One expected text per language, in the order of kLocales.
using Texts = std::vector<std::string>;

// The texts must be at least as many as the locales, since they are indexed without a check.
void expectInEveryLanguage(const std::function<std::string(const AppLocalizations&)>& name, const Texts& texts) {
  for (std::size_t i = 0; i < std::size(kLocales); ++i) {
    EXPECT_EQ(name(AppLocalizations(kLocales[i])), texts[i]) << "locale " << i;
  }
}

TEST(TrackerAccessibleNames, BookChipsSayHowManyChaptersAreRead) {
  struct Case {
    std::string book;
    std::int64_t read;
    std::int64_t chapters;
    Texts texts;
  };
  // The plural follows the number of chapters in the book, not the number read: 0 of 40 says
  // "chapters" and 0 of 1 says "chapter". When both numbers are equal, as in 4 of 4, the wording
  // changes to "fully read" and gives only the total.
  const std::vector<Case> cases = {
      {"Genesis", 3, 50,
       {"Genesis, 3 of 50 chapters read", "Genesis, 3 sur 50 chapitres lus", "Genesis, 3 de 50 capítulos lidos",
        "Genesis, 3 de 50 capítulos lidos"}},
      {"Exodus", 0, 40,
       {"Exodus, 0 of 40 chapters read", "Exodus, 0 sur 40 chapitres lus", "Exodus, 0 de 40 capítulos lidos",
        "Exodus, 0 de 40 capítulos lidos"}},
      {"Obadiah", 0, 1,
       {"Obadiah, 0 of 1 chapter read", "Obadiah, 0 sur 1 chapitre lu", "Obadiah, 0 de 1 capítulo lido",
        "Obadiah, 0 de 1 capítulo lido"}},
      {"Ruth", 4, 4,
       {"Ruth, fully read, 4 chapters", "Ruth, lu en entier, 4 chapitres", "Ruth, lido por completo, 4 capítulos",
        "Ruth, lido por completo, 4 capítulos"}},
      {"Jude", 1, 1,
       {"Jude, fully read, 1 chapter", "Jude, lu en entier, 1 chapitre", "Jude, lido por completo, 1 capítulo",
        "Jude, lido por completo, 1 capítulo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    expectInEveryLanguage(
        [&](const AppLocalizations& l10n) { return trackerBookChipName(l10n, c.book, c.read, c.chapters); }, c.texts);
  }
}

TEST(TrackerAccessibleNames, ChapterCellsSayWhetherTheyAreRead) {
  struct Case {
    std::int64_t status;
    Texts texts;
  };
  // A status of 1 is read and 0 is not read; the negative one stands for a chapter begun but not
  // finished.
  const std::vector<Case> cases = {
      {1, {"Chapter 3, read", "Chapitre 3, lu", "Capítulo 3, lido", "Capítulo 3, lido"}},
      {0, {"Chapter 3, not read", "Chapitre 3, non lu", "Capítulo 3, não lido", "Capítulo 3, não lido"}},
      // Some verses read.
      {-5, {"Chapter 3, partly read", "Chapitre 3, lu en partie", "Capítulo 3, lido em parte",
            "Capítulo 3, lido em parte"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    expectInEveryLanguage([&](const AppLocalizations& l10n) { return trackerChapterCellName(l10n, 3, c.status); },
                          c.texts);
  }
}

TEST(TrackerAccessibleNames, ListRowsSayTheProgressAndTheGoal) {
  // Without a target date the goal part is left out altogether. The decimal point stays a point in
  // French and Portuguese too.
  expectInEveryLanguage(
      [](const AppLocalizations& l10n) { return trackerListRowName(l10n, "Alpha", 12.5, std::nullopt); },
      {"Alpha, 12.5% read", "Alpha, 12.5% lu", "Alpha, 12.5% lido", "Alpha, 12.5% lido"});
  // The date has the same form in every language, with month and day padded to two digits: 9 March
  // gives 2026-03-09. A progress of 0 is written without decimals.
  const TrackerDate target{year(2026), month(3), day(9)};
  expectInEveryLanguage([&](const AppLocalizations& l10n) { return trackerListRowName(l10n, "Alpha", 0, target); },
                        {"Alpha, 0% read, goal 2026-03-09", "Alpha, 0% lu, objectif : 2026-03-09",
                         "Alpha, 0% lido, data da meta: 2026-03-09", "Alpha, 0% lido, data da meta: 2026-03-09"});
}

TEST(TrackerAccessibleNames, SwatchesSayTheirColourAndWhetherItIsChosen) {
  expectInEveryLanguage(
      [](const AppLocalizations& l10n) { return trackerSwatchName(l10n, defaultTrackerColorRef, true); },
      {"Green, selected", "Vert, sélectionnée", "Verde, selecionada", "Verde, selecionada"});
  // A swatch that is not chosen has the bare colour name, with no word for the missing state.
  expectInEveryLanguage([](const AppLocalizations& l10n) { return trackerSwatchName(l10n, 4699135, false); },
                        {"Orange", "Orange", "Laranja", "Laranja"});
  // One above the default colour matches no preset, so the general name for custom colours is
  // used.
  expectInEveryLanguage(
      [](const AppLocalizations& l10n) { return trackerSwatchName(l10n, defaultTrackerColorRef + 1, true); },
      {"Custom color, selected", "Couleur personnalisée, sélectionnée", "Cor personalizada, selecionada",
       "Cor personalizada, selecionada"});
  // Every preset has a name of its own.
  const AppLocalizations english(AppLocale::en);
  // A set drops repeated names, so equal sizes mean that no two presets share one. The check for
  // "Custom color" then shows that no preset falls through to the general name.
  std::set<std::string> names;
  for (std::int64_t ref : trackerPresetColorRefs) names.insert(trackerSwatchName(english, ref, false));
  EXPECT_EQ(names.size(), trackerPresetColorRefs.size());
  EXPECT_FALSE(names.count("Custom color"));
}

}  // namespace
}  // namespace lumenar
