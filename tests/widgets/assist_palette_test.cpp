// The command palette, the keyboard shortcuts sheet and the user guide as a
// person reaches them: the palette's keys and rows, only one overlay at a
// time, a command run only once the palette has gone, and the guide's
// failure dialog.

#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include "core/widgets/frame_animation.h"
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

TEST_F(AssistPaletteTest, ThePointerHighlightsTheRowItMovesOnto) {
  openPalette();
  testing::Pointer pointer(*shown_);
  pointer.moveToCentre(testing::find(*stack_, "palette-row-shortcuts"));
  EXPECT_EQ(palette()->model().selected(), 2);
  tap(GDK_KEY_Up);
  EXPECT_EQ(palette()->model().selected(), 1) << "the keys take it from there";
  pointer.moveToCentre(testing::find(*stack_, "palette-row-guide"));
  EXPECT_EQ(palette()->model().selected(), 3);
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

// The palette's entrance and exit with the desktop's animations on (the
// harness turns them off), as they are drawn frame by frame. Their time is
// counted in frames, so that a busy machine's slow frames cannot end a
// motion in one.
class AssistPaletteMotionTest : public AssistPaletteTest {
 protected:
  void SetUp() override {
    countAnimationTimeInFrames(true);
    AssistPaletteTest::SetUp();
  }
  void TearDown() override {
    animate(false);
    countAnimationTimeInFrames(false);
    AssistPaletteTest::TearDown();
  }

  static void animate(bool on) {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", on ? TRUE : FALSE, nullptr);
  }

  // Every palette in the window, the one fading out included.
  std::vector<CommandPalette*> drawnPalettes() {
    std::vector<CommandPalette*> found;
    for (Gtk::Widget* widget : testing::allWidgets(*stack_)) {
      if (auto* p = dynamic_cast<CommandPalette*>(widget)) found.push_back(p);
    }
    return found;
  }

  // One painted frame of the palette.
  struct Look {
    const CommandPalette* palette;
    double shown;
    double opacity;
    // The card's top below the window's top.
    int cardTop;
    // Whether the palette was among the stack's layers (not fading out).
    bool open;
    // How many palettes were drawn.
    std::size_t drawn;
  };

  // Records a Look at every frame that draws a palette, until dropped.
  std::unique_ptr<testing::AfterEachFrame> recordLooks(std::vector<Look>& looks,
                                                       std::function<void(const Look&)> then = {}) {
    return std::make_unique<testing::AfterEachFrame>(*shown_, [this, &looks, then] {
      const std::vector<CommandPalette*> drawn = drawnPalettes();
      if (drawn.empty()) return;
      CommandPalette& p = *drawn.back();
      int x = 0;
      int y = 0;
      testing::find(p, "palette-card").translate_coordinates(*stack_, 0, 0, x, y);
      looks.push_back({&p, p.shown(), p.get_opacity(), y, palette() == &p, drawn.size()});
      if (then) then(looks.back());
    });
  }

  void controlK() { tap(GDK_KEY_k, GDK_CONTROL_MASK); }
};

constexpr int kCardTop = 72;

TEST_F(AssistPaletteMotionTest, TheCardFadesInSlidingDownIntoPlaceOrIsThereAtOnceWithoutAnimations) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "animations on" : "animations off");
    animate(on);
    std::vector<Look> looks;
    {
      auto recording = recordLooks(looks);
      controlK();
      ASSERT_TRUE(settleUntil([&] { return !looks.empty() && looks.back().shown == 1; }));
    }
    EXPECT_EQ(looks.back().opacity, 1);
    EXPECT_EQ(looks.back().cardTop, kCardTop);
    if (on) {
      // Drawn first unseen, 3 % of the 720-pixel window above its place.
      EXPECT_EQ(looks.front().opacity, 0);
      EXPECT_EQ(looks.front().cardTop, kCardTop - 22);
      EXPECT_GE(looks.size(), 10u) << "200 ms of frames, not a jump";
      for (std::size_t i = 1; i < looks.size(); ++i) {
        EXPECT_GE(looks[i].opacity, looks[i - 1].opacity) << "frame " << i;
        EXPECT_GE(looks[i].cardTop, looks[i - 1].cardTop) << "frame " << i;
      }
      // Ease-out: half the fade is done within the first quarter of the frames.
      EXPECT_GT(looks[looks.size() / 4].opacity, 0.5);
    } else {
      EXPECT_EQ(looks.front().opacity, 1) << "in place on its first frame";
      EXPECT_EQ(looks.front().cardTop, kCardTop);
    }
    tap(GDK_KEY_Escape);
    ASSERT_TRUE(settleUntil([&] { return drawnPalettes().empty(); }));
  }
}

// While it fades out the palette is closed for everything else: a tab key
// pressed during the fade works, and the command it queued runs.
TEST_F(AssistPaletteMotionTest, TheExitFadesWithoutStandingInTheWayAndTheQueuedCommandRuns) {
  animate(true);
  controlK();
  ASSERT_TRUE(settleUntil([&] { return palette() && palette()->shown() == 1; }));
  testing::Keyboard(*shown_).type("new search");
  const std::size_t before = container_->read(workspaceTabsProvider).tabOrder.size();
  std::vector<Look> looks;
  bool pressed = false;
  // The number of tabs at each frame of the fade.
  std::vector<std::size_t> tabCounts;
  {
    auto recording = recordLooks(looks, [&](const Look& look) {
      if (look.open) return;
      tabCounts.push_back(container_->read(workspaceTabsProvider).tabOrder.size());
      if (pressed) return;
      // The first frame of the fade: Ctrl+N goes in before the next one.
      pressed = true;
      EXPECT_FALSE(stack_->shortcutsBlocked());
      testing::Keyboard(*shown_).queueTap(GDK_KEY_n, GDK_CONTROL_MASK);
    });
    tap(GDK_KEY_Return);
    ASSERT_TRUE(settleUntil([&] { return drawnPalettes().empty(); }));
  }
  ASSERT_TRUE(pressed);
  ASSERT_GE(tabCounts.size(), 3u);
  EXPECT_EQ(tabCounts.back(), before + 2)
      << "the queued search tab and Ctrl+N's pending tab, while the palette still fades";
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), before + 2);
  const WorkspaceTabsState tabs = container_->read(workspaceTabsProvider);
  std::vector<WorkspaceTabKind> added;
  for (std::size_t i = before; i < tabs.tabOrder.size(); ++i) added.push_back(tabs.tab(tabs.tabOrder[i])->kind);
  std::sort(added.begin(), added.end());
  EXPECT_EQ(added, (std::vector<WorkspaceTabKind>{WorkspaceTabKind::pending, WorkspaceTabKind::search}));

  std::vector<Look> fading;
  for (const Look& look : looks) {
    if (!look.open) fading.push_back(look);
  }
  ASSERT_GE(fading.size(), 10u) << "it fades over frames";
  EXPECT_GT(fading.front().opacity, 0.9);
  for (std::size_t i = 1; i < fading.size(); ++i) {
    EXPECT_LE(fading[i].opacity, fading[i - 1].opacity) << "frame " << i;
    EXPECT_LE(fading[i].cardTop, fading[i - 1].cardTop) << "frame " << i;
  }
  // The ease-in curve run back from its end: most of the fade goes in the
  // first quarter, and the last traces of the scrim linger.
  EXPECT_LT(fading[fading.size() / 4].opacity, 0.5);
}

// Ctrl+K while the palette comes turns it back from where it stands; Ctrl+K
// while it goes brings a new palette from there, the old one making way.
TEST_F(AssistPaletteMotionTest, ASecondToggleTurnsTheMotionAroundFromWhereItStands) {
  animate(true);
  std::vector<Look> looks;
  int presses = 0;
  {
    auto recording = recordLooks(looks, [&](const Look& look) {
      const bool turnBack = presses == 0 && look.open && look.shown > 0.3;
      const bool reopen = presses == 1 && !look.open && look.shown < 0.4;
      if (!turnBack && !reopen) return;
      ++presses;
      testing::Keyboard(*shown_).queueTap(GDK_KEY_k, GDK_CONTROL_MASK);
    });
    // Queued, as the later presses are: each press goes in whole, before a
    // frame can come between its press and release.
    testing::Keyboard(*shown_).queueTap(GDK_KEY_k, GDK_CONTROL_MASK);
    ASSERT_TRUE(settleUntil([&] { return presses == 2 && palette() && palette()->shown() == 1; }))
        << presses << " presses, " << looks.size() << " frames, the last "
        << (looks.empty() ? -1 : looks.back().shown) << (looks.empty() || looks.back().open ? " open" : " leaving")
        << ", palette " << (palette() ? palette()->shown() : -1);
  }
  ASSERT_GE(looks.size(), 3u);
  const CommandPalette* first = looks.front().palette;
  const CommandPalette* second = looks.back().palette;
  ASSERT_NE(first, second) << "a new palette came back";
  // A frame moves the palette by a little; no step goes further, and each
  // phase moves one way.
  for (std::size_t i = 1; i < looks.size(); ++i) {
    const Look& was = looks[i - 1];
    const Look& is = looks[i];
    EXPECT_EQ(is.drawn, 1u) << "one palette at a time, frame " << i;
    EXPECT_LT(std::abs(is.shown - was.shown), 0.35) << "no jump at frame " << i;
    if (is.palette == was.palette && is.open == was.open) {
      EXPECT_TRUE(is.open ? is.shown >= was.shown : is.shown <= was.shown) << "frame " << i;
    }
  }
  EXPECT_EQ(assist().current(), DesktopAssistOverlay::palette);
  EXPECT_TRUE(palette()->query().is_focus());
  tap(GDK_KEY_Escape);
  ASSERT_TRUE(settleUntil([&] { return drawnPalettes().empty(); }));
  EXPECT_FALSE(assist().current());
}

// Down past the rows in view brings the highlighted row into the list,
// scrolling over a few frames (at once without animations).
TEST_F(AssistPaletteMotionTest, MovingPastTheFoldScrollsTheHighlightIntoTheList) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "animations on" : "animations off");
    animate(on);
    controlK();
    ASSERT_TRUE(settleUntil([&] { return palette() && palette()->shown() == 1; }));
    testing::Keyboard(*shown_).type("e");
    settle();
    const std::size_t count = palette()->rows().size();
    ASSERT_GE(count, 12u);
    auto& scroller = testing::find<Gtk::ScrolledWindow>(*stack_, "palette-scroller");
    auto adjustment = scroller.get_vadjustment();
    ASSERT_GT(adjustment->get_upper(), adjustment->get_page_size() + 40) << "the rows run past the fold";
    auto rowInView = [&](std::size_t index) {
      Gtk::Widget& row = testing::find(*stack_, "palette-row-" + palette()->rows()[index].entry.id);
      int x = 0;
      int y = 0;
      row.translate_coordinates(scroller, 0, 0, x, y);
      return y >= 0 && y + row.get_allocated_height() <= scroller.get_allocated_height();
    };
    ASSERT_FALSE(rowInView(count - 1));
    const double end = adjustment->get_upper() - adjustment->get_page_size();
    std::vector<double> offsets;
    {
      testing::AfterEachFrame recording(*shown_, [&] { offsets.push_back(adjustment->get_value()); });
      testing::Keyboard keyboard(*shown_);
      for (std::size_t i = 1; i < count; ++i) keyboard.queueTap(GDK_KEY_Down);
      ASSERT_TRUE(settleUntil([&] { return !offsets.empty() && offsets.back() == end; }));
      settle();
    }
    EXPECT_EQ(palette()->model().selectedIndex(static_cast<int>(count)), static_cast<int>(count) - 1);
    EXPECT_TRUE(rowInView(count - 1)) << "the last row is inside the list";
    // All the Downs came before one frame: one scroll from the top, over the
    // frames of 120 ms, or straight to the end.
    const auto between = std::count_if(offsets.begin(), offsets.end(), [&](double v) { return v > 1 && v < end - 1; });
    if (on) {
      EXPECT_GE(between, 4) << "it glides";
    } else {
      EXPECT_EQ(between, 0) << "it jumps";
    }
    tap(GDK_KEY_Escape);
    ASSERT_TRUE(settleUntil([&] { return drawnPalettes().empty(); }));
  }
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
