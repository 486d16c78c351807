/*
 * Builds the content of the shortcuts sheet from a language and a list of copy profiles, then
 * compares titles, rows and the note. The first test fixes the order and size of the sections. The
 * second varies the profiles, which adds rows to the fourth section and decides whether the note
 * has text.
 */
#include "features/app_shell/models/keyboard_shortcuts_sheet.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

// The id is copied before the name is moved; the other way round it would come from a moved-from
// string. Leaving out the second chord makes a shortcut of one stroke.
CopyProfile profile(std::string name, CopyShortcutChord first, CopyShortcutChord second = {}) {
  CopyProfile p;
  p.id = name;
  p.name = std::move(name);
  p.shortcut1 = std::move(first);
  p.shortcut2 = std::move(second);
  return p;
}

TEST(KeyboardShortcutsSheet, SectionsFollowTheTable) {
  const KeyboardShortcutsSheetContent sheet = keyboardShortcutsSheetContent(AppLocalizations(AppLocale::en), {});
  EXPECT_EQ(sheet.title, "Keyboard shortcuts");
  EXPECT_EQ(sheet.closeLabel, "Close");
  ASSERT_EQ(sheet.sections.size(), 4u);
  EXPECT_EQ(sheet.sections[0].title, "Workspace");
  ASSERT_EQ(sheet.sections[0].rows.size(), 10u);
  EXPECT_EQ(sheet.sections[0].rows[0], (KeyboardShortcutsRow{"New search", "Ctrl+T"}));
  EXPECT_EQ(sheet.sections[0].rows[9], (KeyboardShortcutsRow{"User guide", "F1"}));
  EXPECT_EQ(sheet.sections[1].title, "Search");
  EXPECT_EQ(sheet.sections[1].rows.size(), 8u);
  EXPECT_EQ(sheet.sections[2].title, "Results");
  EXPECT_EQ(sheet.sections[2].rows.size(), 8u);
  EXPECT_EQ(sheet.sections[2].rows[0], (KeyboardShortcutsRow{"Move the selection",
                                                             "Up / Down, Home, End, Page Up / Page Down"}));
}

TEST(KeyboardShortcutsSheet, CopyProfilesWithAChordOrTheNote) {
  const AppLocalizations l10n(AppLocale::en);
  // This row heads the section whether or not a profile has a chord, so the section is not empty.
  const KeyboardShortcutsRow cancel{"Cancel a second key while a copy shortcut is waiting.", "Esc"};

  const auto none = keyboardShortcutsSheetContent(l10n, {profile("Plain", {})});
  EXPECT_EQ(none.sections[3].title, "Copy profiles");
  EXPECT_EQ(none.sections[3].rows, std::vector<KeyboardShortcutsRow>{cancel});
  EXPECT_EQ(none.note, "No copy shortcut yet. Assign one in Settings, under Copy profiles.");

  // An empty first chord drops the profile, so "Plain" gets no row. A second stroke follows an
  // arrow: Ctrl+2, then C on its own. With chords assigned, the note is empty.
  const auto some = keyboardShortcutsSheetContent(
      l10n, {profile("Plain", {}), profile("Quoted", {true, false, false, "C"}),
             profile("Two strokes", {true, false, false, "2"}, {false, false, false, "C"})});
  EXPECT_EQ(some.sections[3].rows, (std::vector<KeyboardShortcutsRow>{
                                       cancel, {"Quoted", "Ctrl+C"}, {"Two strokes", "Ctrl+2 \u2192 C"}}));
  EXPECT_EQ(some.note, "");

  // An empty list gives the note just as profiles without chords do, in the language passed in.
  const auto french = keyboardShortcutsSheetContent(AppLocalizations(AppLocale::ptBr), {});
  EXPECT_EQ(french.note, "Ainda não há atalho de cópia. Defina um em Configurações, em Perfis de cópia.");
}

}  // namespace
}  // namespace lumenar
