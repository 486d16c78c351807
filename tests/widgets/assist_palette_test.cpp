// The command palette, the keyboard shortcuts sheet and the user guide as a
// person reaches them: the palette's keys and rows, only one overlay at a
// time, a command run only once the palette has gone, and the guide's
// failure dialog.

#include <gtkmm/entry.h>

#include "widgets/assist_fixture.h"

namespace lumenar {
namespace {

using testing::AssistWidgetTest;
using Ids = std::vector<std::string>;

class AssistPaletteTest : public AssistWidgetTest {
 protected:
  void SetUp() override {
    AssistWidgetTest::SetUp();
    if (IsSkipped()) return;
    showWorkspace();
  }

  void openPalette() {
    assist().togglePalette();
    settle();
    ASSERT_NE(palette(), nullptr);
    ASSERT_TRUE(settleUntil([&] { return palette()->query().is_focus(); }));
  }

  void tap(guint key, guint modifiers = 0) {
    testing::Keyboard(*shown_).tap(key, modifiers);
    settle();
  }
};

TEST_F(AssistPaletteTest, OpensOnTopLevelAndTogglesClosed) {
  openPalette();
  EXPECT_EQ(rowIds(), (Ids{"new-tab", "settings", "shortcuts", "guide", "replay-tour"}));
  EXPECT_FALSE(testing::find(*stack_, "palette-header").get_visible()) << "no header at the top level";
  // The hint shows in the focused empty field, and goes with the first letter.
  auto& hint = testing::find<Gtk::Label>(*stack_, "palette-query-hint");
  EXPECT_EQ(hint.get_text(), "Go to…");
  EXPECT_TRUE(testing::shownInTree(hint));
  testing::Keyboard(*shown_).type("t");
  settle();
  EXPECT_FALSE(hint.get_visible());
  EXPECT_TRUE(stack_->shortcutsBlocked());
  assist().togglePalette();
  settle();
  EXPECT_EQ(palette(), nullptr);
  EXPECT_FALSE(assist().current());
}

TEST_F(AssistPaletteTest, TypingFiltersFoldedAndEnterRunsTheRowAfterClosing) {
  openPalette();
  testing::Keyboard(*shown_).type("theme");
  settle();
  EXPECT_EQ(rowIds(), (Ids{"settings.theme"}));
  EXPECT_EQ(palette()->rows().front().breadcrumb, "Application settings");
  palette()->query().set_text("THÈME");
  settle();
  EXPECT_EQ(rowIds(), (Ids{"settings.theme"}));
  palette()->query().set_text("zzz");
  settle();
  EXPECT_TRUE(palette()->rows().empty());
  EXPECT_TRUE(testing::find(*stack_, "palette-no-matches").get_visible());
  palette()->query().set_text("settings theme");
  settle();
  tap(GDK_KEY_Return);
  ASSERT_TRUE(settleUntil([&] { return !settingsOpened_.empty(); }));
  EXPECT_EQ(settingsOpened_, std::vector<SettingsDestination>{SettingsDestination::theme});
  EXPECT_EQ(palette(), nullptr) << "the command ran after the palette had gone";
}

TEST_F(AssistPaletteTest, TheCardEndsWhereItsRowsEnd) {
  openPalette();
  auto& card = testing::find(*stack_, "palette-card");
  auto& list = testing::find(*stack_, "palette-rows");
  const int tallCard = card.get_allocated_height();
  palette()->query().set_text("theme");
  settle();
  ASSERT_EQ(rowIds(), (Ids{"settings.theme"}));
  // The list is its one row with 6 pixels above and below; the card ends
  // under it.
  auto& row = testing::find(*stack_, "palette-row-settings.theme");
  EXPECT_EQ(list.get_allocated_height(), row.get_allocated_height() + 12);
  int x = 0;
  int rowBottom = 0;
  row.translate_coordinates(card, 0, row.get_allocated_height(), x, rowBottom);
  EXPECT_LE(card.get_allocated_height() - rowBottom, 8);
  EXPECT_LT(card.get_allocated_height(), tallCard);
}

TEST_F(AssistPaletteTest, ArrowsBrowseGroupsAndEscapeCloses) {
  openPalette();
  tap(GDK_KEY_Down);
  EXPECT_EQ(palette()->model().selected(), 1);
  tap(GDK_KEY_Right);
  EXPECT_EQ(rowIds(), (Ids{"settings.general", "settings.theme", "settings.typographic", "settings.copy",
                           "settings.modules"}));
  auto& header = testing::find(*stack_, "palette-header");
  EXPECT_TRUE(header.get_visible());
  EXPECT_EQ(testing::findLabels(header, "Application settings").size(), 1u);
  // Up stops at the first row; it never wraps.
  tap(GDK_KEY_Up);
  EXPECT_EQ(palette()->model().selected(), 0);
  tap(GDK_KEY_Left);
  EXPECT_EQ(rowIds().front(), "new-tab");
  EXPECT_EQ(palette()->model().selected(), 1) << "the group just left stays highlighted";
  tap(GDK_KEY_Escape);
  EXPECT_EQ(palette(), nullptr);
  EXPECT_TRUE(settingsOpened_.empty()) << "Escape runs nothing";
}

TEST_F(AssistPaletteTest, AClickOnARowRunsIt) {
  openPalette();
  testing::Pointer(*shown_).click(testing::find(*stack_, "palette-row-new-tab"));
  settle();
  ASSERT_EQ(rowIds().size(), 3u);
  const std::size_t tabsBefore = container_->read(workspaceTabsProvider).tabOrder.size();
  testing::Pointer(*shown_).click(testing::find(*stack_, "palette-row-new-tab.search"));
  ASSERT_TRUE(settleUntil([&] { return container_->read(workspaceTabsProvider).tabOrder.size() == tabsBefore + 1; }));
  EXPECT_EQ(container_->read(workspaceTabsProvider).activeTab()->kind, WorkspaceTabKind::search);
}

TEST_F(AssistPaletteTest, OnlyOneOfPaletteAndSheetIsOpen) {
  openPalette();
  assist().toggleShortcuts();
  ASSERT_TRUE(settleUntil([&] { return sheetShown(); }));
  EXPECT_EQ(palette(), nullptr);
  assist().togglePalette();
  ASSERT_TRUE(settleUntil([&] { return palette() != nullptr; }));
  EXPECT_FALSE(sheetShown());
  // The palette's own entry hands over to the sheet.
  palette()->query().set_text("keyboard");
  settle();
  tap(GDK_KEY_Return);
  ASSERT_TRUE(settleUntil([&] { return sheetShown(); }));
  EXPECT_EQ(palette(), nullptr);
  assist().toggleShortcuts();
  ASSERT_TRUE(settleUntil([&] { return !sheetShown(); }));
  EXPECT_FALSE(assist().current());
}

TEST_F(AssistPaletteTest, SheetListsTheTableAndTheNoteWithoutCopyChords) {
  assist().toggleShortcuts();
  ASSERT_TRUE(settleUntil([&] { return sheetShown(); }));
  auto& sheet = testing::find(*stack_, "shortcuts-sheet");
  for (const char* text : {"Keyboard shortcuts", "Workspace", "Search", "Results", "Copy profiles", "Ctrl+K"}) {
    EXPECT_FALSE(testing::findLabels(sheet, text).empty()) << text;
  }
  EXPECT_EQ(testing::find<Gtk::Label>(sheet, "shortcuts-note").get_text(),
            "No copy shortcut yet. Assign one in Settings, under Copy profiles.");
  // As wide as its rows ask, past the usual compact limit, so that rows keep to one line.
  ASSERT_NE(sheet.get_parent(), nullptr);
  ASSERT_TRUE(settleUntil([&] { return sheet.get_allocated_width() > 1; }));
  EXPECT_GT(sheet.get_parent()->get_allocated_width(), 480) << "the dialog frame";
  EXPECT_LE(sheet.get_parent()->get_allocated_width(), 640) << "the dialog frame";
  const int oneLine = testing::findLabels(sheet, "Close tab").front()->get_allocated_height();
  for (const char* action : {"Paste into the search field", "Type into the search field", "Move the selection"}) {
    ASSERT_EQ(testing::findLabels(sheet, action).size(), 1u) << action;
    EXPECT_EQ(testing::findLabels(sheet, action).front()->get_allocated_height(), oneLine) << action << " wraps";
  }
}

// "About this Bible" speaks of the active tab's edition, only when it has
// something to show, and opens that edition's information.
TEST_F(AssistPaletteTest, AboutThisBibleFollowsTheActiveTabsEdition) {
  folder_.write("bibles/bible.en.cpr.ormax",
                "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: \"CPR\"\n  name: \"Noted\"\n"
                "  language: \"en\"\n  copyright: \"Free to share.\"\n---\n1:1:1 In the beginning.\n");
  folder_.write("bibles/bible.en.pln.ormax",
                "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: \"PLN\"\n  name: \"Plain\"\n"
                "  language: \"en\"\n---\n1:1:1 In the beginning.\n");
  catalog_ = AsyncValue<BibleCatalog>::withData(BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles")));
  ASSERT_TRUE(catalog_->valueOrNull()->byAbbr("CPR"));
  showWorkspace();
  auto& tabs = container_->notifier(workspaceTabsProvider);
  tabs.newTab(WorkspaceTabKind::reader);
  tabs.newTab(WorkspaceTabKind::search);
  tabs.newTabPending();
  tabEditions_ = {{1, "CPR"}, {2, "CPR"}, {3, "PLN"}, {4, "CPR"}};
  settle();

  const struct {
    int tab;
    bool entry;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : cases) {
    tabs.selectTab(c.tab);
    openPalette();
    const Ids ids = rowIds();
    if (c.entry) {
      EXPECT_EQ(ids, (Ids{"new-tab", "settings", "shortcuts", "bible-info", "guide", "replay-tour"})) << c.tab;
      EXPECT_EQ(testing::findLabels(*stack_, "About this Bible — CPR").size(), 1u) << c.tab;
    } else {
      EXPECT_EQ(ids, (Ids{"new-tab", "settings", "shortcuts", "guide", "replay-tour"}))
          << "no entry for tab " << c.tab;
    }
    tap(GDK_KEY_Escape);
  }

  tabs.selectTab(2);
  openPalette();
  testing::Keyboard(*shown_).type("about");
  settle();
  tap(GDK_KEY_Return);
  ASSERT_TRUE(settleUntil([&] { return !bibleInfoShown_.empty(); }));
  EXPECT_EQ(bibleInfoShown_, (Ids{"CPR"}));
  EXPECT_EQ(palette(), nullptr) << "the dialog opens once the palette has gone";
}

TEST_F(AssistPaletteTest, TheGuideOpensInTheBrowserAndAFailureSaysWhere) {
  assist().openUserGuide();
  EXPECT_EQ(answerLaunches(true), (Ids{"launch https://guide.example/en/docs"}));
  EXPECT_TRUE(testing::findAllByName(*stack_, "user-guide-failure").empty());

  openPalette();
  assist().openUserGuide();
  settle();
  EXPECT_EQ(palette(), nullptr) << "the guide closes the palette, which does not come back";
  EXPECT_EQ(answerLaunches(false), (Ids{"launch https://guide.example/en/docs"}));
  auto& dialog = testing::find(*stack_, "user-guide-failure");
  EXPECT_EQ(testing::findLabels(dialog, "Could not open the user guide").size(), 1u);
  EXPECT_EQ(testing::find<Gtk::Label>(dialog, "user-guide-failure-message").get_text(), "Could not open guide.example.");
  testing::Pointer(*shown_).click(testing::find(dialog, "user-guide-failure-close"));
  ASSERT_TRUE(settleUntil([&] { return testing::findAllByName(*stack_, "user-guide-failure").empty(); }));
}

}  // namespace
}  // namespace lumenar
