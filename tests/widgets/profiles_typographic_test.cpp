// The typographic profiles page, its editor and the value pickers: what the
// pickers list, the language labels and the table's order, and the editor
// driven in a management dialog (preview, refusals, a failed write).

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/formatting/typographic_profile/typographic_rules.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/screens/typographic_profile_editor.h"
#include "features/typographic_profiles/screens/typographic_profiles_model.h"
#include "features/typographic_profiles/screens/typographic_profiles_screen.h"
#include "features/typographic_profiles/widgets/typographic_value_items.h"
#include "widgets/profiles_fixture.h"

namespace lumenar {
namespace {

// Checks the typographic profiles feature from its pure functions up to the open page. The first
// tests compare the picker items, language labels, sort order and translated refusals with fixed
// values in three interface languages. The TypographicEditorTest cases build on the shared
// fixture: they load the seed profiles, open the page, start the editor or an action, and settle
// the loop before reading the draft, the preview or the stored list. The editor keeps its own
// draft, and the stored list changes only when a write succeeds.
const AppLocalizations kEn(AppLocale::en);
const AppLocalizations kFr(AppLocale::fr);
const AppLocalizations kPt(AppLocale::pt);

// Drops the labels so that a check can compare the values and their order alone.
std::vector<std::int64_t> valuesOf(const std::vector<TypographicValueItem>& items) {
  std::vector<std::int64_t> values;
  for (const auto& item : items) values.push_back(item.value);
  return values;
}

TEST(TypographicValueItems, ListsEveryKnownValueAndAStoredUnknownOneInItsPlace) {
  const auto quotes = quoteMenuItems(kEn, 0x201C);
  // "None" with the value 0 and fifteen quote characters, in ascending order of code point.
  ASSERT_EQ(quotes.size(), 16u);
  EXPECT_EQ(quotes[0], (TypographicValueItem{0, "None"}));
  EXPECT_EQ(quotes[1], (TypographicValueItem{0x22, "\" (quotationMark)"}));
  EXPECT_EQ(quotes[9], (TypographicValueItem{0x201C, "\u201C (doubleLeft)"}));
  EXPECT_EQ(quotes[15], (TypographicValueItem{0x2E42, "\u2E42 (doubleLowReversed9)"}));

  // A grave accent is no quote type's: one more item, the character alone.
  const auto withGrave = quoteMenuItems(kEn, 0x60);
  ASSERT_EQ(withGrave.size(), 17u);
  // The extra item goes where its code point belongs: 0x60 is above 0x22 and below 0x201C, which
  // puts it at index 3 and not at the end.
  EXPECT_EQ(withGrave[3], (TypographicValueItem{0x60, "`"}));
  EXPECT_EQ(compactCodePointLabel(kEn, 0x60), "`");
  EXPECT_EQ(compactCodePointLabel(kFr, 0), "Aucun");

  EXPECT_EQ(valuesOf(dashMenuItems(kEn, 0)),
            (std::vector<std::int64_t>{0, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015}));
  // Index 5 follows from the list above: 0, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014.
  EXPECT_EQ(dashMenuItems(kEn, 0x2014)[5].label, "\u2014 (emDash)");
  // 0x2E3A is above the last known dash, 0x2015, so here its place in the order is the end.
  EXPECT_EQ(valuesOf(dashMenuItems(kEn, 0x2E3A)).back(), 0x2E3A);

  EXPECT_EQ(valuesOf(spaceMenuItems(kEn, 0)), (std::vector<std::int64_t>{0, 0x20, 0xA0, 0x2007, 0x2009, 0x202F}));
  // A space that no kind has is listed, and reads as none.
  const auto oddSpace = spaceMenuItems(kEn, 0x2002);
  EXPECT_EQ(valuesOf(oddSpace), (std::vector<std::int64_t>{0, 0x20, 0xA0, 0x2002, 0x2007, 0x2009, 0x202F}));
  // Index 3 is the added 0x2002, between 0xA0 and 0x2007. Its value is kept although the label
  // reads the same as that of 0.
  EXPECT_EQ(oddSpace[3].label, "None");
  EXPECT_EQ(spaceLabel(kFr, 0x202F), "Espace insécable étroite");
  EXPECT_EQ(spaceLabel(kPt, 0x20), "Espaço separável");
}

TEST(TypographicValueItems, CountsShowInRangeAndLevelChangesTouchOneField) {
  // The count is held between 1 and 2 for display: 0 is raised to 1, 3 is lowered to 2, and 2
  // stays.
  EXPECT_EQ(shownAfterCount(0), 1);
  EXPECT_EQ(shownAfterCount(3), 2);
  EXPECT_EQ(shownAfterCount(2), 2);
  const TypographicProfile french = defaultsForLanguage("fr");
  const TypographicProfile changed = setOpenForLevel(french, 2, 0);
  EXPECT_EQ(changed.quoteLevel2Open, 0);
  // Putting the old opening quote back must give the French defaults again. That holds only if the
  // setter changed no other field, and it spares a comparison field by field.
  EXPECT_EQ(changed.copyWith({.quoteLevel2Open = french.quoteLevel2Open}), french);
  EXPECT_EQ(setCloseForLevel(french, 7, 0x22).quoteLevel3Close, 0x22) << "any other level is level 3";
  EXPECT_EQ(setSpaceForLevel(french, 1, 0x2009).quoteLevel1Space, 0x2009);
}

TEST(TypographicProfilesModel, LanguageLabelsByInterfaceLanguage) {
  struct Case {
    // Held by reference, so the localizations must outlive the table; the constants at the top of
    // the file do.
    const AppLocalizations& l10n;
    std::string tag;
    std::string menu;
    std::string shortLabel;
  };
  // The menu label is the language's own name with its tag, in brackets for Portuguese and after a
  // dash otherwise; the short label is the name in the interface language. A tag without a name is
  // shown as it stands, and tags are matched by case: "FR" is not taken for "fr".
  const std::vector<Case> cases = {
      {kEn, "pt", "Português — pt", "Portuguese"}, {kFr, "pt", "Português — pt", "Portugais"},
      {kPt, "pt", "Português (pt)", "Português"},  {kFr, "en", "English — en", "Anglais"},
      {kEn, "fr", "Français — fr", "French"},      {kPt, "de", "de", "de"},
      {kEn, "FR", "FR", "FR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typographicLanguageMenuLabel(c.l10n, c.tag), c.menu) << c.tag;
    EXPECT_EQ(typographicLanguageShortLabel(c.l10n, c.tag), c.shortLabel) << c.tag;
  }
  EXPECT_EQ(kEn.typographicProfilesDefaultChip(typographicLanguageShortLabel(kEn, "en")), "Default for English");
}

// The language column sorts by the menu label and not by the tag. "de" has no name, so its label
// starts with a small letter and comes after the capitals of "English", "Français" and
// "Português", although by tag it would come first.
TEST(TypographicProfilesModel, SortsByCodeUnitsWithTheOtherColumnAsTieBreak) {
  auto profile = [](std::string name, std::string tag) {
    return defaultsForLanguage("en").copyWith({.id = name + tag, .name = name, .languageTag = tag});
  };
  // The name "b" occurs twice with different languages, which brings the tie-break into play, and
  // "Z" against "a" shows the order by code units.
  const std::vector<TypographicProfile> list = {profile("b", "fr"), profile("Z", "pt"), profile("b", "en"),
                                                profile("a", "de")};
  auto names = [](const std::vector<TypographicProfile>& sorted) {
    std::vector<std::string> out;
    for (const auto& p : sorted) out.push_back(p.name + "/" + p.languageTag);
    return out;
  };
  EXPECT_EQ(names(sortedTypographicProfiles(kEn, list, ProfileSortColumn::name, true)),
            (std::vector<std::string>{"Z/pt", "a/de", "b/en", "b/fr"}));
  // Descending turns the tie-break round as well: b/fr now stands before b/en, so the result is
  // the exact reverse of the ascending one.
  EXPECT_EQ(names(sortedTypographicProfiles(kEn, list, ProfileSortColumn::name, false)),
            (std::vector<std::string>{"b/fr", "b/en", "a/de", "Z/pt"}));
  // "English — en" < "Français — fr" < "Português — pt" < "de".
  EXPECT_EQ(names(sortedTypographicProfiles(kEn, list, ProfileSortColumn::language, true)),
            (std::vector<std::string>{"b/en", "b/fr", "Z/pt", "a/de"}));
}

TEST(TypographicProfilesModel, RefusalsInTheInterfaceLanguage) {
  const std::vector<std::pair<std::string, std::string>> french = {
      {"Profile name must not be empty", "Le nom du profil ne doit pas être vide."},
      {"Applicable language is required", "La langue applicable est requise."},
      {"Profile name must be unique", "Le nom du profil doit être unique."},
      {"Level 1 opening and closing quotes are required when curved quotes are enabled",
       "Les guillemets ouvrant et fermant de niveau 1 sont requis lorsque les guillemets courbes sont activés."},
      {"Disk on fire", "Disk on fire"},
  };
  // The last pair has no translation and must come back unchanged, so that an unforeseen message
  // still reaches the user.
  for (const auto& [message, shown] : french) EXPECT_EQ(localizeTypographicValidationError(kFr, message), shown);
  // A stored tag outside the known languages gets an item of its own at the end, labelled with the
  // tag. An empty tag adds none, which leaves three.
  EXPECT_EQ(typographicLanguageItems(kEn, "de").back(), (TypographicLanguageItem{"de", "de"}));
  EXPECT_EQ(typographicLanguageItems(kEn, "").size(), 3u);
}

// Opens the page over a fresh container and finds the page and the editor by their widget names.
// The editor is looked up at each call, so a null result tells that it has closed.
class TypographicEditorTest : public testing::ProfilesWidgetTest {
 protected:
  // The page in a dialog, its list loaded (the three seed profiles).
  TypographicProfilesScreen& openScreen(AppLocale locale = AppLocale::en) {
    Container& c = container(locale);
    c.read(typographicProfilesProvider);
    loop_.drain();
    openDialog([&c](DesktopManagementScope&) -> Gtk::Widget& {
      return *Gtk::make_managed<TypographicProfilesScreen>(c);
    });
    auto* screen = named<TypographicProfilesScreen>("typographic-profiles-screen");
    // A function that returns a reference cannot use ASSERT_NE, which returns without a value, so
    // the check is an EXPECT.
    EXPECT_NE(screen, nullptr);
    return *screen;
  }
  TypographicProfileEditor* editor() { return named<TypographicProfileEditor>("typographic-profile-editor"); }
  std::vector<TypographicProfile> stored() { return container_->read(typographicProfilesProvider).value(); }
};

TEST_F(TypographicEditorTest, EveryControlOfThePageAndTheEditorIsNamed) {
  TypographicProfilesScreen& screen = openScreen(AppLocale::fr);
  EXPECT_EQ(testing::unnamedControls(screen), std::vector<std::string>{});
  screen.createNew();
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  EXPECT_EQ(testing::unnamedControls(*editor()), std::vector<std::string>{});
}

TEST_F(TypographicEditorTest, NewProfileStartsFromEnglishDefaultsAndItsPreviewFollowsTheDraft) {
  TypographicProfilesScreen& screen = openScreen(AppLocale::fr);
  EXPECT_EQ(screen.rows().size(), 3u);
  screen.createNew();
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  TypographicProfileEditor& page = *editor();
  // The interface language gives the new profile its name, but not its language: under a French
  // interface the draft still starts as "en".
  EXPECT_EQ(named<Gtk::Entry>("profile-name")->get_text(), "Nouveau profil");
  EXPECT_EQ(page.draft().languageTag, "en");
  auto* preview = named<Gtk::Label>("preview-text");
  // The expected preview is worked out from the draft itself, so the check holds whatever the
  // English defaults are.
  EXPECT_EQ(preview->get_text(), utf16ToUtf8(applyTypographicRules(page.draft(), typographicSampleText("en"))));

  // Choosing French in the language box switches the sample at once; the
  // box shown from the draft never reports back on its own.
  auto* language = named<Gtk::ComboBoxText>("profile-language");
  // Row 1 is French. Setting the row raises the same change signal as a choice by the user.
  language->set_active(1);
  settle();
  EXPECT_EQ(page.draft().languageTag, "fr");
  EXPECT_EQ(preview->get_text(), utf16ToUtf8(applyTypographicRules(page.draft(), typographicSampleText("fr"))));

  // An opening quote of 0 means none. With curved quotes switched on, level 1 is then incomplete
  // and the save must be refused.
  page.setDraft(page.draft().copyWith({.replaceQuotesToCurved = true, .quoteLevel1Open = 0}));
  page.validateAndSave();
  // A refused save leaves the editor open, so page may still be asked whether it is saving.
  ASSERT_TRUE(settleUntil([&] { return !page.saving(); }));
  EXPECT_EQ(page.errorText(), std::optional<std::string>("Les guillemets ouvrant et fermant de niveau 1 sont requis "
                                                         "lorsque les guillemets courbes sont activés."));
  page.setDraft(page.draft().copyWith({.quoteLevel1Open = 0xAB}));
  EXPECT_EQ(page.errorText(), std::nullopt) << "a change of the draft clears the refusal";
  page.validateAndSave();
  // This save is expected to succeed and close the editor, so the wait looks the editor up again
  // and does not ask page, which is destroyed by then.
  ASSERT_TRUE(settleUntil([&] { return editor() == nullptr; }));
  // The three seed profiles and the new one, which is appended at the end.
  ASSERT_EQ(stored().size(), 4u);
  EXPECT_EQ(stored().back().name, "Nouveau profil");
  EXPECT_EQ(stored().back().languageTag, "fr");
}

TEST_F(TypographicEditorTest, BlankNameIsRefusedAndAFailedWriteEndsSavingWithTheDraftKept) {
  TypographicProfilesScreen& screen = openScreen();
  screen.editProfile(screen.rows().front());
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
  TypographicProfileEditor& page = *editor();
  auto* name = named<Gtk::Entry>("profile-name");
  name->set_text("   ");
  page.validateAndSave();
  ASSERT_TRUE(settleUntil([&] { return !page.saving(); }));
  EXPECT_EQ(page.errorText(), std::optional<std::string>("Profile name must not be empty."));

  name->set_text("Renamed");
  page.setDraft(page.draft().copyWith({.removeSquareBrackets = true}));
  // Taken before the file is broken, as the state that the failed write must leave untouched.
  const auto before = stored();
  // The list is already loaded, so only the coming write meets the folder that now stands in the
  // file's place.
  breakProfileFile("db.typographicprofile.ormax");
  page.validateAndSave();
  ASSERT_TRUE(settleUntil([&] { return !page.saving(); })) << "a failed write must not leave the editor busy";
  ASSERT_TRUE(page.errorText().has_value());
  EXPECT_EQ(*page.errorText(), "Could not save the typographic profiles. The system reported: Is a directory.");
  EXPECT_NE(editor(), nullptr) << "the editor stays open";
  // The name is kept in the entry and the option in the draft; a failed write must reset neither.
  EXPECT_EQ(name->get_text(), "Renamed");
  EXPECT_TRUE(page.draft().removeSquareBrackets);
  EXPECT_EQ(stored(), before) << "nothing is published before the write succeeds";
}

TEST_F(TypographicEditorTest, DuplicateSelectsTheCopyAndATakenNameShowsTheNotifiersMessage) {
  TypographicProfilesScreen& screen = openScreen();
  const TypographicProfile first = screen.rows().front();
  screen.selectProfile(first.id);
  screen.duplicateSelected();
  ASSERT_TRUE(settleUntil([&] { return stored().size() == 4; }));
  settle();
  EXPECT_EQ(stored().back().name, first.name + " (copy)");
  // The copy does not take over the default mark of its source.
  EXPECT_FALSE(stored().back().isDefaultForLanguage);
  EXPECT_EQ(screen.selectedId(), stored().back().id);

  // Going back to the first profile makes the second copy ask for the same " (copy)" name, which
  // the first copy already holds.
  screen.selectProfile(first.id);
  screen.duplicateSelected();
  ASSERT_TRUE(settleUntil([&] { return screen.snackBar().get_visible(); }));
  // No full stop at the end: the message is shown as the notifier gives it, unlike the refusals in
  // the editor.
  EXPECT_EQ(screen.snackBar().text(), "Profile name must be unique");
  EXPECT_EQ(stored().size(), 4u);
}

TEST_F(TypographicEditorTest, DoubleTapOpensTheEditorOnlyWithinEightHundredMilliseconds) {
  TypographicProfilesScreen& screen = openScreen();
  const TypographicProfile profile = screen.rows().front();
  // The taps carry their own times, so the limit is tested to the millisecond without waiting.
  const auto start = TypographicProfilesScreen::Clock::now();
  screen.onRowTap(profile, start);
  // Exactly 800 ms after the first tap is already too late, so the limit itself is outside the
  // window.
  screen.onRowTap(profile, start + std::chrono::milliseconds(800));
  settle();
  EXPECT_EQ(editor(), nullptr);
  // 1599 − 800 = 799 ms after the second tap. The editor opens, which shows that the late tap
  // counted as a new first tap; measured from the very first one it would be far too late.
  screen.onRowTap(profile, start + std::chrono::milliseconds(1599));
  ASSERT_TRUE(settleUntil([&] { return editor() != nullptr; }));
}

}  // namespace
}  // namespace lumenar
