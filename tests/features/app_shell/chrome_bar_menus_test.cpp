/*
 * Compares the texts, order, shortcut labels and enabled states of the chrome bar's menus, its
 * new-tab button and the new-tab picker with literal values. The functions under test take
 * localizations or plain values and return plain data, so the tests need no window and no shared
 * state, and can run in any order. Expected texts are written out instead of being taken from the
 * localizations, so a changed translation has to be changed here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/app_shell/models/app_chrome_menu.h"
#include "features/app_shell/models/new_tab_picker.h"

namespace lumenar {
namespace {

using Kind = AppChromeMenuEntry::Kind;
using Action = AppChromeMenuAction;

TEST(AppChromeMenu, EntriesInOrderWithTheirKeys) {
  const std::vector<AppChromeMenuEntry> entries = appChromeMenuEntries(AppLocalizations(AppLocale::en));
  // Fatal, because the lines below index up to entries[6] and would read past the end of a shorter
  // list.
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].action, Action::actions);
  EXPECT_EQ(entries[0].label, "Actions");
  EXPECT_EQ(entries[0].shortcut, "Ctrl+K");
  EXPECT_EQ(entries[1].kind, Kind::divider);
  EXPECT_EQ(entries[2].action, Action::settings);
  EXPECT_EQ(entries[2].label, "Application settings");
  EXPECT_EQ(entries[3].kind, Kind::expander);
  EXPECT_EQ(entries[3].label, "Help");
  ASSERT_EQ(entries[3].children.size(), 3u);
  // Compares the whole entry, so a stray icon or child fails as well. The extra parentheses keep
  // the commas inside the braces from being taken as macro argument separators.
  EXPECT_EQ(entries[3].children[0], (AppChromeMenuEntry{Kind::item, Action::userGuide, "User guide",
                                                        AppChromeMenuIcon::none, "F1", {}}));
  EXPECT_EQ(entries[3].children[1].shortcut, "Ctrl+Shift+K");
  EXPECT_EQ(entries[3].children[2].action, Action::replayTour);
  // An entry without a key has an empty string as its shortcut.
  EXPECT_EQ(entries[3].children[2].shortcut, "");
  EXPECT_EQ(entries[4].kind, Kind::divider);
  EXPECT_EQ(entries[5].action, Action::about);
  EXPECT_EQ(entries[6].action, Action::quit);
  EXPECT_EQ(entries[6].label, "Quit");

  // Key names are translated along with the labels: Shift becomes Maj, while Ctrl and K stay.
  const auto french = appChromeMenuEntries(AppLocalizations(AppLocale::fr));
  EXPECT_EQ(french[3].children[1].label, "Raccourcis clavier");
  EXPECT_EQ(french[3].children[1].shortcut, "Ctrl+Maj+K");
  EXPECT_EQ(appChromeMenuEntries(AppLocalizations(AppLocale::ptBr))[3].children[0].label, "Guia do usuário");
}

TEST(TabContextMenu, LabelsAndTheOthersEntry) {
  const AppLocalizations l10n(AppLocale::en);
  EXPECT_EQ(tabContextMenuEntries(l10n, "John 3", 2),
            (std::vector<TabContextMenuEntry>{{TabContextMenuAction::newTab, "New tab", true},
                                              {TabContextMenuAction::closeTab, "Close tab: John 3", true},
                                              {TabContextMenuAction::closeOthers, "Close all other tabs", true}}));
  // With 1 as the last argument the entry is disabled but still listed, so index 2 stays valid.
  EXPECT_FALSE(tabContextMenuEntries(l10n, "John 3", 1)[2].enabled);
  EXPECT_EQ(tabContextMenuEntries(AppLocalizations(AppLocale::fr), "Jean 3", 1)[1].label, "Fermer l'onglet : Jean 3");
}

TEST(TabContextMenu, LongLabelsAreCutInUtf16Units) {
  const std::string forty(40, 'a');
  // The ellipsis counts towards the limit of 32 units: 40 letters become 31 plus the ellipsis.
  EXPECT_EQ(shortenedTabMenuLabel(forty), std::string(31, 'a') + "\u2026");
  EXPECT_EQ(shortenedTabMenuLabel(std::string(32, 'a')), std::string(32, 'a'));
  EXPECT_EQ(shortenedTabMenuLabel(std::string(33, 'a')), std::string(31, 'a') + "\u2026");
  // Accented letters are one unit each.
  const std::string accents = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                              "\u00e9\u00e9\u00e9\u00e9";  // 32 units
  // These 32 letters take 64 bytes in UTF-8, so a limit counted in bytes would cut them.
  EXPECT_EQ(shortenedTabMenuLabel(accents), accents);
  // A pair that would be cut in half goes whole: 30 units and an emoji (2).
  const std::string pair = std::string(30, 'a') + "\U0001F4D6" + "bb";
  // The input has 30 + 2 + 2 = 34 units. A cut after 31 would split the emoji, so the result is
  // one unit shorter than the limit allows.
  EXPECT_EQ(shortenedTabMenuLabel(pair), std::string(30, 'a') + "\u2026");
}

TEST(ChromeBarTexts, NewTabButtonTooltip) {
  EXPECT_EQ(newTabButtonTooltip(AppLocalizations(AppLocale::en)), "New tab menu (Ctrl+N)");
  EXPECT_EQ(newTabButtonTooltip(AppLocalizations(AppLocale::pt)), "Menu de nova guia (Ctrl+N)");
}

TEST(NewTabPicker, TilesAndTheTourTarget) {
  const AppLocalizations l10n(AppLocale::en);
  EXPECT_EQ(newTabPickerHeading(l10n), "Choose tab type");
  EXPECT_EQ(newTabPickerTiles(l10n),
            (std::vector<NewTabPickerTile>{
                {WorkspaceTabKind::search, "New search", "New search tab (Ctrl+T)", NewTabPaletteRole::search},
                {WorkspaceTabKind::reader, "Read passage", std::nullopt, NewTabPaletteRole::reader},
                {WorkspaceTabKind::tracker, "Reading tracker", std::nullopt, NewTabPaletteRole::tracker}}));
  EXPECT_EQ(newTabPickerTiles(AppLocalizations(AppLocale::fr))[0].subtitle, "Nouvel onglet recherche (Ctrl+T)");
  // Equal values carry the target; an absent first value matches nothing.
  EXPECT_TRUE(newTabPickerCarriesTourTarget(4, 4));
  EXPECT_FALSE(newTabPickerCarriesTourTarget(4, 5));
  EXPECT_FALSE(newTabPickerCarriesTourTarget(std::nullopt, 4));
}

}  // namespace
}  // namespace lumenar
