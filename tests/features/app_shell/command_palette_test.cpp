/*
 * Tests the command palette from its text matching up to the commands it runs, without any widget.
 * Entries are built once as a tree, a query and a path turn that tree into visible rows, and the
 * palette model maps keys or an activation on those rows to an outcome. The model keeps the path
 * and the highlight, but is given the query and rows on each call, so a test has to rebuild the
 * rows after the path or query changes. Commands come back as functions that the caller runs, and
 * their effects are read from the fixture's records or from the container's providers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/models/command_palette_query.h"
#include "features/app_shell/providers/command_palette_entries.h"
#include "features/app_shell/providers/workspace_tour_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using K = LogicalKey;

// Holds a palette tree built on a real container, with its settings file in a temporary folder.
// Member order matters: the container's initializer uses the folder and the loop, so both are
// declared before it, and they outlive it because destruction runs in reverse.
struct PaletteFixture {
  explicit PaletteFixture(AppLocale locale = AppLocale::en, std::optional<BibleMeta> bible = std::nullopt)
      : container(loop, {overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(JsonPrefsStore::open(
                                                               folder.path("conf/settings.json"))))}),
        l10n(locale) {
    // The host actions only record what was asked for. They capture this, so a fixture must stay
    // where it was built and not be copied or moved.
    host.openSettings = [this](SettingsDestination d) { settingsOpened.push_back(d); };
    host.showBibleInfo = [this](const BibleMeta& meta) { bibleInfoShown.push_back(meta.abbr); };
    host.openGuide = [this] { ++guideOpened; };
    entries = buildCommandPaletteEntries(container, l10n, host, bible);
  }

  // An empty path stands for the top level; otherwise each number is a child index, one per level.
  std::vector<PaletteRow> rows(std::string_view query, const std::vector<int>& path = {}) const {
    return visiblePaletteRows(path, query, entries);
  }

  TempFolder folder;
  ManualEventLoop loop;
  Container container;
  AppLocalizations l10n;
  CommandPaletteHostActions host;
  std::vector<PaletteEntry> entries;
  std::vector<SettingsDestination> settingsOpened;
  std::vector<std::string> bibleInfoShown;
  int guideOpened = 0;
};

// Reduces rows to their ids, so that one comparison checks both which rows appear and their order.
std::vector<std::string> ids(const std::vector<PaletteRow>& rows) {
  std::vector<std::string> out;
  for (const PaletteRow& row : rows) out.push_back(row.entry.id);
  return out;
}

TEST(PaletteQuery, FoldsLatinAccentsAndCase) {
  EXPECT_EQ(foldPaletteQuery("THÈME"), "theme");
  EXPECT_EQ(foldPaletteQuery("Paramètres de l'application"), "parametres de l'application");
  EXPECT_EQ(foldPaletteQuery("Configurações"), "configuracoes");
  // Marks of other scripts stay: they make letters of their own.
  EXPECT_EQ(foldPaletteQuery("\u0939\u093F"), "\u0939\u093F");
  // Case is still folded outside Latin: U+0419 becomes its lower-case form U+0439.
  EXPECT_EQ(foldPaletteQuery("\u0419"), "\u0439");  // Й keeps its breve
}

TEST(PaletteQuery, Matching) {
  struct Case {
    const char* haystack;
    const char* query;
    bool matches;
  };
  // Each piece of the query has to occur in the haystack, not the reverse, so "themes" does not
  // find "Theme". A blank query has no pieces and matches everything.
  const Case cases[] = {
      {"Application settings Theme", "theme", true},
      {"Paramètres de l'application Thème", "parametres theme", true},
      {"Paramètres de l'application Thème", "THÈME", true},
      {"New tab Read passage", "read tab", true},  // pieces in any order
      {"New tab", "read tab", false},
      {"anything", "   ", true},
      {"anything", "", true},
      {"Theme", "  theme  ", true},
      {"Theme", "themes", false},
  };
  for (const Case& c : cases) {
    // The cases share one assertion line, so the trace tells which pair failed.
    SCOPED_TRACE(std::string(c.haystack) + " / " + c.query);
    EXPECT_EQ(paletteQueryMatches(c.haystack, c.query), c.matches);
  }
}

TEST(CommandPalette, TopLevelWithAndWithoutABible) {
  PaletteFixture plain;
  EXPECT_EQ(ids(plain.rows("")), (std::vector<std::string>{"new-tab", "settings", "shortcuts", "guide", "replay-tour"}));
  // A query of spaces alone lists the same rows as an empty one.
  EXPECT_EQ(ids(plain.rows("  ")), ids(plain.rows("")));
  EXPECT_TRUE(plain.entries[0].isBranch());
  EXPECT_EQ(plain.entries[2].shortcutLabel, "Ctrl+Shift+K");
  EXPECT_TRUE(plain.entries[2].opensShortcuts);
  EXPECT_EQ(plain.entries[3].shortcutLabel, "F1");
  EXPECT_EQ(plain.entries[0].children[0].shortcutLabel, "Ctrl+T");

  BibleMeta kjv;
  kjv.abbr = "KJV";
  kjv.usageConditions = "Crown copyright in the UK";
  PaletteFixture withBible(AppLocale::fr, kjv);
  EXPECT_EQ(ids(withBible.rows("")),
            (std::vector<std::string>{"new-tab", "settings", "shortcuts", "bible-info", "guide", "replay-tour"}));
  // The edition's entry goes in before the guide, so index 3 is the guide in the plain fixture and
  // the edition here.
  EXPECT_EQ(withBible.entries[3].label, "À propos de cette Bible — KJV");
  EXPECT_EQ(withBible.entries[3].icon, PaletteIcon::copyright);
}

TEST(CommandPalette, SearchingTheWholeTree) {
  PaletteFixture en;
  const auto settings = en.rows("settings");
  // The group plus its five children. The children match through the group's label: "Theme" does
  // not contain "settings", but "Application settings" does.
  ASSERT_EQ(settings.size(), 6u);
  EXPECT_EQ(settings[0].entry.id, "settings");
  EXPECT_EQ(settings[0].breadcrumb, "");
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(settings[i].breadcrumb, "Application settings");
  // Row 0 is the group itself, so row 2 is its second child: top-level entry 1, then child 1.
  EXPECT_EQ(settings[2].path, (std::vector<int>{1, 1}));

  const auto theme = en.rows("theme");
  ASSERT_EQ(theme.size(), 1u);
  EXPECT_EQ(theme[0].entry.label, "Theme");
  EXPECT_EQ(theme[0].breadcrumb, "Application settings");

  EXPECT_EQ(ids(en.rows("new tab")),
            (std::vector<std::string>{"new-tab", "new-tab.search", "new-tab.reader", "new-tab.tracker"}));
  // "tab" comes from the group label "New tab", and "read" from "Read passage" and "Reading
  // tracker". "New search" has no "read" and drops out.
  EXPECT_EQ(ids(en.rows("read tab")), (std::vector<std::string>{"new-tab.reader", "new-tab.tracker"}));
  EXPECT_TRUE(en.rows("zzz").empty());

  PaletteFixture fr(AppLocale::fr);
  // The two words match on different levels, the first in the group's label and the second in the
  // entry's own, and neither needs its accent.
  EXPECT_EQ(ids(fr.rows("parametres theme")), std::vector<std::string>{"settings.theme"});
  EXPECT_EQ(ids(fr.rows("THÈME")), std::vector<std::string>{"settings.theme"});
  EXPECT_EQ(fr.rows("THÈME")[0].breadcrumb, "Paramètres de l'application");
}

TEST(CommandPalette, BrowsingAGroupAndTheDrillTitle) {
  PaletteFixture en;
  const auto group = en.rows("", {1});
  EXPECT_EQ(ids(group), (std::vector<std::string>{"settings.general", "settings.theme", "settings.typographic",
                                                  "settings.copy", "settings.modules"}));
  // A row browsed inside its group has no breadcrumb; the search above gave the same kind of row
  // one.
  EXPECT_EQ(group[4].breadcrumb, "");
  EXPECT_EQ(group[4].path, (std::vector<int>{1, 4}));
  EXPECT_EQ(paletteDrillTitle(en.entries, {1}), "Application settings");
  EXPECT_EQ(paletteDrillTitle(en.entries, {}), "");
  // A path that leads nowhere gives an empty title and no rows instead of failing. Here 9 is past
  // the top level, and {1, 0, 3} below tries to go under "General", which is a command.
  EXPECT_EQ(paletteDrillTitle(en.entries, {9}), "");
  EXPECT_TRUE(en.rows("", {9}).empty());
  EXPECT_TRUE(en.rows("", {1, 0, 3}).empty());
}

TEST(CommandPalette, KeysMoveOpenGoBackAndRun) {
  PaletteFixture en;
  CommandPaletteModel palette;
  std::string query = "settings";
  auto rows = en.rows(query);

  // Enter on the group found by a search opens it from the top level.
  PaletteKeyResult enter = palette.key({K::enter, "", {}}, false, query, rows);
  EXPECT_TRUE(enter.consumed);
  EXPECT_EQ(enter.outcome.effect, PaletteEffect::openedGroup);
  EXPECT_EQ(palette.path(), std::vector<int>{1});
  // The test plays the view's part here: it empties the field and lists the opened group, since
  // the model does neither.
  query.clear();
  rows = en.rows(query, palette.path());
  EXPECT_EQ(rows.size(), 5u);

  // Down stops at the last row; Up at the first; Shift does not matter.
  for (int i = 0; i < 7; ++i) palette.key({K::arrowDown, "", {K::shiftLeft}}, false, query, rows);
  // Seven presses on five rows end at index 4; wrapping round from 0 would have given 2.
  EXPECT_EQ(palette.selectedIndex(5), 4);
  palette.key({K::arrowUp, "", {}}, false, query, rows);
  EXPECT_EQ(palette.selectedIndex(5), 3);

  // Backspace in the empty field: back to the top level, the group highlighted.
  PaletteKeyResult back = palette.key({K::backspace, "", {}}, false, query, rows);
  EXPECT_TRUE(back.consumed);
  EXPECT_TRUE(palette.path().empty());
  // The 1 is the last step of the path just left. The Right key below relies on it, as it opens
  // whichever row is highlighted.
  EXPECT_EQ(palette.selected(), 1);
  rows = en.rows(query);
  // At the top level Left and Backspace reach the field.
  EXPECT_FALSE(palette.key({K::arrowLeft, "", {}}, false, query, rows).consumed);
  // Right opens the highlighted group; on a command it reaches the field.
  EXPECT_TRUE(palette.key({K::arrowRight, "", {}}, false, query, rows).consumed);
  EXPECT_EQ(palette.path(), std::vector<int>{1});
  rows = en.rows(query, palette.path());
  // The highlighted row is now "General", a command with nothing to open.
  EXPECT_FALSE(palette.key({K::arrowRight, "", {}}, false, query, rows).consumed);
  // With a character in the field (even only spaces), Left goes to the field.
  EXPECT_FALSE(palette.key({K::arrowLeft, "", {}}, false, " ", rows).consumed);

  // Enter on "General" queues its action; holding Enter runs nothing more.
  PaletteKeyResult run = palette.key({K::enter, "", {}}, false, query, rows);
  // Fatal, because the next line calls the command, and calling an empty function would throw.
  // Until that call nothing has run: the key only hands the command over.
  ASSERT_EQ(run.outcome.effect, PaletteEffect::runCommand);
  run.outcome.command();
  EXPECT_EQ(en.settingsOpened, std::vector<SettingsDestination>{SettingsDestination::general});
  // The second argument, true here, marks a repeated key press. It is still consumed, so the held
  // key does not go on to the field.
  PaletteKeyResult held = palette.key({K::enter, "", {}}, true, query, rows);
  EXPECT_TRUE(held.consumed);
  EXPECT_EQ(held.outcome.effect, PaletteEffect::none);

  // The path is still {1}, so Escape closes the palette from inside a group instead of going up
  // one level.
  EXPECT_EQ(palette.key({K::escape, "", {}}, false, query, rows).outcome.effect, PaletteEffect::close);
  EXPECT_FALSE(palette.key({K::other, "a", {}}, false, query, rows).consumed);
}

TEST(CommandPalette, NoRows) {
  PaletteFixture en;
  CommandPaletteModel palette;
  const auto rows = en.rows("zzz");
  // Arrows and Enter are consumed even with nothing to move to or run.
  EXPECT_TRUE(palette.key({K::arrowDown, "", {}}, false, "zzz", rows).consumed);
  EXPECT_TRUE(palette.key({K::arrowUp, "", {}}, false, "zzz", rows).consumed);
  const PaletteKeyResult enter = palette.key({K::enter, "", {}}, false, "zzz", rows);
  EXPECT_TRUE(enter.consumed);
  EXPECT_EQ(enter.outcome.effect, PaletteEffect::none);
  // With no rows the index is 0, not a negative value, so a caller must check for an empty list
  // before using it.
  EXPECT_EQ(palette.selectedIndex(0), 0);
}

TEST(CommandPalette, TypingResetsTheHighlight) {
  CommandPaletteModel palette;
  palette.hover(3);
  EXPECT_EQ(palette.selectedIndex(5), 3);
  EXPECT_EQ(palette.selectedIndex(2), 1);  // stored unclamped, read clamped
  // Without this reset the stored 3 would highlight the fourth row of the new results.
  palette.queryChanged();
  EXPECT_EQ(palette.selected(), 0);
}

TEST(CommandPalette, WhatEachCommandRuns) {
  PaletteFixture en;
  CommandPaletteModel palette;
  // Highlights a row by its position in the filtered list and activates it, much as a click would.
  // The rows are gone when this returns, so the outcome's command must not depend on them.
  auto runRow = [&](std::string_view query, std::size_t index) {
    const auto rows = en.rows(query);
    palette.hover(static_cast<int>(index));
    return palette.activate(rows);
  };
  runRow("new search", 0).command();
  runRow("read passage", 0).command();
  runRow("reading tracker", 0).command();
  const WorkspaceTabsState tabs = en.container.read(workspaceTabsProvider);
  // The container starts with tab 1, and the three commands add tabs 2, 3 and 4 in turn, the last
  // of them active.
  EXPECT_EQ(tabs.tabOrder, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(tabs.tab(2)->kind, WorkspaceTabKind::search);
  EXPECT_EQ(tabs.tab(3)->kind, WorkspaceTabKind::reader);
  EXPECT_EQ(tabs.tab(4)->kind, WorkspaceTabKind::tracker);
  EXPECT_EQ(tabs.activeTabId, 4);

  // Each query has to put the wanted command in the first row, since row 0 is the one activated.
  for (auto [query, destination] : {std::pair{"theme", SettingsDestination::theme},
                                    std::pair{"typographic", SettingsDestination::typographicProfiles},
                                    std::pair{"copy profiles", SettingsDestination::copyProfiles},
                                    std::pair{"modules", SettingsDestination::modules}}) {
    runRow(query, 0).command();
    EXPECT_EQ(en.settingsOpened.back(), destination);
  }
  // The shortcuts entry gives an effect of its own, so showing the sheet is left to the caller.
  EXPECT_EQ(runRow("keyboard", 0).effect, PaletteEffect::showShortcuts);
  runRow("guide", 0).command();
  EXPECT_EQ(en.guideOpened, 1);
  runRow("replay", 0).command();
  EXPECT_TRUE(en.container.read(workspaceTourProvider).active);
}

TEST(PaletteActiveBible, OnlyAnEditionWithSomethingToShow) {
  BibleMeta plain;
  plain.abbr = "PLN";
  // An abbreviation alone is not a notice.
  EXPECT_FALSE(bibleMetaHasDisplayableNotice(plain));
  BibleMeta blank = plain;
  blank.copyright = "  ";
  // A page counts by its content: one with an empty and a blank text is the same as no page.
  blank.pages = {BiblePage{"", " "}};
  EXPECT_FALSE(bibleMetaHasDisplayableNotice(blank));
  // Sets one field at a time on a fresh copy of the plain edition, which proves that each is
  // enough alone.
  for (auto field : {&BibleMeta::copyright, &BibleMeta::copyrightPublication, &BibleMeta::usageConditions,
                     &BibleMeta::titleLong, &BibleMeta::author, &BibleMeta::publisher, &BibleMeta::publisherWeb}) {
    BibleMeta meta = plain;
    meta.*field = "x";
    EXPECT_TRUE(bibleMetaHasDisplayableNotice(meta));
  }
  BibleMeta paged = plain;
  paged.pages = {BiblePage{"preface", "Preface"}};
  EXPECT_TRUE(bibleMetaHasDisplayableNotice(paged));

  // Without a loaded catalog, or for tabs that show no edition: none.
  WorkspaceTabsState tabs = withNewTab(WorkspaceTabsState::initial(WorkspaceTabKind::search), WorkspaceTabKind::tracker);
  // Names an edition for every tab, so the empty results below must come from the tab or the
  // catalog.
  const PaletteTabEditionLookup lookup = [](WorkspaceTabKind, int) { return std::optional<std::string>("KJV"); };
  EXPECT_EQ(paletteActiveBibleMeta(tabs, lookup, AsyncValue<BibleCatalog>::loading()), std::nullopt);
  // Moves to the search tab. What is missing now is first the catalog, then the lookup, then the
  // edition in an empty catalog.
  tabs.activeTabId = 1;
  EXPECT_EQ(paletteActiveBibleMeta(tabs, lookup, AsyncValue<BibleCatalog>::loading()), std::nullopt);
  EXPECT_EQ(paletteActiveBibleMeta(tabs, {}, AsyncValue<BibleCatalog>::withData(BibleCatalog{})), std::nullopt);
  EXPECT_EQ(paletteActiveBibleMeta(tabs, lookup, AsyncValue<BibleCatalog>::withData(BibleCatalog{})), std::nullopt);
}

}  // namespace
}  // namespace lumenar
