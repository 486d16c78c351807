// The workspace's tabs as a person uses them in the window: the chrome bar
// with the app menu and one tab at first, the keys that open, switch and
// close tabs, the kind picker of a pending tab, the tab menu, a drag, the
// strip that overflows and keeps the active tab in view, and the bodies that
// live as long as their tabs.

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <algorithm>

#include "core/paths/app_assets_folder_provider.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/providers/workspace_layers_provider.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "features/app_shell/widgets/new_tab_kind_picker.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "widgets/shell_fixture.h"

namespace lumenar {
namespace {

using testing::find;
using testing::findAllByName;
using testing::findByName;
using testing::findLabels;

// The first-run tour holds the tab keys while it runs: these tests start
// with it seen.
class ShellTabsTest : public testing::ShellWidgetTest {
 protected:
  // The workspace in a layer stack, as the program's window holds it. Search
  // tabs get a text field as body, so that what a person typed can be
  // followed across tab switches.
  void open(int width = 1280) {
    // Needs a container first: each test calls container() before this, as *container_ is used
    // below. Only search tabs get a body here, so the other kinds that a test opens show the
    // workspace's own placeholder.
    WorkspaceScreens screens;
    screens.tabBodies[WorkspaceTabKind::search] = [](Container&, int tabId) {
      auto* entry = Gtk::make_managed<Gtk::Entry>();
      // The tab's id is part of the name, so a test can ask for the field of one tab, such as
      // search-body-1, while several search tabs are open.
      entry->set_name("search-body-" + std::to_string(tabId));
      return entry;
    };
    workspace_ = Gtk::make_managed<DesktopWorkspaceScreen>(*container_, std::move(screens));
    // Quitting is only counted, so the test process keeps running. The callback holds this, and
    // TearDown() drops the window before the fixture goes.
    workspace_->setQuit([this] { ++quits_; });
    stack_ = Gtk::make_managed<LayerStack>(*workspace_);
    // Built here and not through show(), because the base method has no way to set the width.
    shown_ = std::make_unique<testing::TestWindow>(*stack_, width, 720);
    shown_->show();
    settle();
    // One settle() gives the window one frame. The second gives a frame to work that the first one
    // queued, such as a layout that depends on the sizes just given out.
    settle();
  }

  // Returns a snapshot by value. Call it again after each action, as an earlier result does not
  // follow later changes.
  WorkspaceTabsState tabs() { return container_->read(workspaceTabsProvider); }
  WorkspaceTabsNotifier& tabsNotifier() { return container_->notifier(workspaceTabsProvider); }
  WorkspaceTabStrip& strip() { return workspace_->chromeBar().tabStrip(); }
  // Throws for a tab without a chip. To check that a chip is gone, ask strip().chipOf() instead,
  // which returns null.
  WorkspaceTabChip& chip(int tabId) {
    WorkspaceTabChip* chip = strip().chipOf(tabId);
    if (!chip) throw std::runtime_error("no chip for tab " + std::to_string(tabId));
    return *chip;
  }
  // Names are made of the kind and the tab's id, as in search-1 or pending-2, so one comparison
  // checks both which tab is shown and what kind its body is.
  std::string visibleBody() { return workspace_->tabArea().get_visible_child_name(); }
  // Control is the default, not an addition: a caller that passes modifiers replaces it and must
  // include Control itself, as the Shift+Tab step does.
  void keys(guint keyval, guint modifiers = GDK_CONTROL_MASK) {
    testing::Keyboard(*shown_).tap(keyval, modifiers);
    settle();
  }
  // The row of an open menu that shows the text.
  Gtk::Widget& menuRow(const std::string& text) {
    // Throws when no row matches, so a bare call with the result unused is itself a check that the
    // menu has that row.
    for (Gtk::Widget* row : findAllByName(*stack_, "desktop-menu-row")) {
      if (!findLabels(*row, text).empty()) return *row;
    }
    throw std::runtime_error("no menu row reads " + text);
  }
  void click(Gtk::Widget& widget, guint button = 1) {
    testing::Pointer(*shown_).click(widget, button);
    settle();
  }
  // Where the chip stands in the visible part of the strip.
  bool chipInView(int tabId) {
    auto adjustment = strip().scroller().get_hadjustment();
    int x = 0;
    int y = 0;
    // Measured from the visible edge of the scroller, so a chip scrolled off to the left has a
    // negative x.
    chip(tabId).translate_coordinates(strip().scroller(), 0, 0, x, y);
    // Both edges must be inside. With a page of 1000 and a chip 120 wide, x = 880 ends at 1000 and
    // passes, while x = 900 ends at 1020 and fails. The half pixel allows for a page size that is
    // not a whole number.
    return x >= 0 && x + chip(tabId).get_allocated_width() <= adjustment->get_page_size() + 0.5;
  }
  bool settleUntilInView(int tabId) {
    // Polled, because scrolling a chip into view may take several frames after the tab becomes
    // active.
    return settleUntil([&] { return chipInView(tabId); });
  }

  // Owned by the window, like stack_ below: good until shown_ is reset.
  DesktopWorkspaceScreen* workspace_ = nullptr;
  LayerStack* stack_ = nullptr;
  int quits_ = 0;
};

TEST_F(ShellTabsTest, AFreshStartShowsTheLogoAndOneTabOfTheDefaultKind) {
  container(testing::kTourSeen);
  open();
  EXPECT_TRUE(find(*shown_, "menuButton").is_visible());
  EXPECT_TRUE(find(*shown_, "app-logo").is_visible());
  EXPECT_EQ(find<Gtk::Label>(*shown_, "app-menu-product-name").get_text(), "Lumenar");
  EXPECT_TRUE(find(*shown_, "newTabButton").is_visible());
  ASSERT_EQ(tabs().tabOrder, std::vector<int>{1});
  EXPECT_EQ(chip(1).label().get_text(), "Search");
  EXPECT_EQ(visibleBody(), "search-1");
  // The banner is in the widget tree even when there is nothing to tell, so the test asks for its
  // visibility and not its absence.
  EXPECT_FALSE(find(*shown_, "data-root-session-banner").is_visible()) << "no banner without session information";
  EXPECT_FALSE(find(*shown_, "catalog-load-issues-banner").is_visible());
}

// The app menu's logo takes the theme's seed colour and follows a change of
// theme at once: a preset's colour, then a custom accent's own.
TEST_F(ShellTabsTest, TheMenuLogoIsTintedWithTheThemesSeedColour) {
  // This JSON takes the place of kTourSeen, so it has to repeat the tour key, or the running tour
  // would hold the tab keys.
  container(R"({"tour.workspaceIntroSeen": true, "theme.preset": "ink"})");
  // Set before open(), so that the logo is built with the source tree's assets folder already in
  // place.
  container_->setOverride(appAssetsFolderProvider, std::string(LUMENAR_SOURCE_ASSETS_FOLDER));
  open();
  Gtk::Widget& logo = find(*shown_, "app-logo");
  EXPECT_EQ(logo.get_allocated_width(), 28);
  EXPECT_EQ(logo.get_allocated_height(), 28);
  // The extra parentheses are needed: the macro would otherwise split its arguments at the commas
  // inside the braces.
  EXPECT_EQ(testing::coloursOf(logo).front().first, (testing::Rgb{0x3E, 0x3B, 0x96}));
  container_->notifier(themePreferenceProvider).setCustomSeed(Color(0xFF1E8CC8), 201);
  settle();
  // The logo is the widget found before the change, so it must take the new colour in place. The
  // leading FF of the colour is not part of the RGB triple compared here.
  EXPECT_EQ(testing::coloursOf(logo).front().first, (testing::Rgb{0x1E, 0x8C, 0xC8}));
}

TEST_F(ShellTabsTest, TheStartupKindGivesTheFirstTab) {
  container(testing::kTourSeen);
  // Overridden before open(), because the first tab is made together with the screen and takes its
  // kind from this provider.
  container_->setOverride(workspaceFirstTabKindProvider, WorkspaceTabKind::reader);
  open();
  EXPECT_EQ(chip(1).label().get_text(), "Reader");
  // The page is still named after the kind and the id. Only its content is a placeholder, since
  // open() registers no body for reader tabs.
  EXPECT_EQ(visibleBody(), "reader-1");
  EXPECT_FALSE(findLabels(find(*shown_, "workspace-tab-placeholder-1"), "Reader").empty())
      << "a kind no screen serves yet shows its placeholder";
}

TEST_F(ShellTabsTest, KeysOpenSwitchAndCloseTabsAndThePickerTurnsAPendingTabInPlace) {
  container(testing::kTourSeen);
  open();
  // Control+N opens a tab without a kind, which shows the picker, while Control+T goes straight to
  // a search tab.
  keys(GDK_KEY_n);
  ASSERT_EQ(tabs().tabOrder, (std::vector<int>{1, 2}));
  EXPECT_EQ(tabs().activeTabId, 2);
  EXPECT_EQ(chip(2).label().get_text(), "New tab");
  EXPECT_EQ(visibleBody(), "pending-2");
  EXPECT_FALSE(findLabels(*workspace_->bodyOf(2), "Choose tab type").empty());
  EXPECT_FALSE(findLabels(*workspace_->bodyOf(2), "New search tab (Ctrl+T)").empty());

  keys(GDK_KEY_t);
  ASSERT_EQ(tabs().tabOrder, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(visibleBody(), "search-3");

  // Back to the pending tab, which stands second: choosing a kind keeps it
  // there, active, with the kind's own label.
  keys(GDK_KEY_Page_Up);
  ASSERT_EQ(tabs().activeTabId, 2);
  // Searched inside the body of tab 2 only, so a tile in some other tab's picker could not be
  // clicked by mistake.
  click(find(*workspace_->bodyOf(2), "new-tab-tile-reader"));
  EXPECT_EQ(tabs().tabOrder, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tabs().activeTabId, 2);
  EXPECT_EQ(tabs().tab(2)->kind, WorkspaceTabKind::reader);
  EXPECT_EQ(chip(2).label().get_text(), "Reader");
  EXPECT_EQ(visibleBody(), "reader-2");
  // The id stays 2 but the page name changes from pending-2 to reader-2, so the old page has to be
  // removed and not left behind under its former name.
  EXPECT_EQ(workspace_->tabArea().get_child_by_name("pending-2"), nullptr) << "the picker has gone";

  keys(GDK_KEY_Tab);
  EXPECT_EQ(tabs().activeTabId, 3);
  keys(GDK_KEY_Tab);
  EXPECT_EQ(tabs().activeTabId, 1) << "Ctrl+Tab wraps around";
  // GDK reports Tab with Shift held as this separate key value, so a plain Tab with the Shift
  // modifier would not be what a real keyboard sends. From tab 1, going back wraps to tab 3.
  keys(GDK_KEY_ISO_Left_Tab, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_EQ(tabs().activeTabId, 3);
  // Page Down wraps as well: from tab 3, the last, to tab 1.
  keys(GDK_KEY_Page_Down);
  EXPECT_EQ(tabs().activeTabId, 1);

  keys(GDK_KEY_w);
  // Tab 1 was active and is the one closed. The others keep their ids and are not renumbered.
  EXPECT_EQ(tabs().tabOrder, (std::vector<int>{2, 3}));
  EXPECT_EQ(strip().chipOf(1), nullptr);
  EXPECT_EQ(workspace_->bodyOf(1), nullptr) << "a closed tab's body goes with it";
  keys(GDK_KEY_w);
  keys(GDK_KEY_w);
  ASSERT_EQ(tabs().tabOrder.size(), 1u);
  // The name is put together from the active id, so the test does not depend on which number the
  // replacement tab receives.
  EXPECT_EQ(visibleBody(), "pending-" + std::to_string(tabs().activeTabId)) << "the last tab leaves a picker";
}

// A body whose own children are not shown yet (as a screen built of parts
// may leave them) shows whole in a tab opened later, as in the first tab.
TEST_F(ShellTabsTest, ABodyMadeForALaterTabIsShownWhole) {
  // Sets up the screen itself because open() registers only a search body. stack_ stays null here,
  // so helpers that use it, such as menuRow(), are not available in this test.
  container(testing::kTourSeen);
  WorkspaceScreens screens;
  screens.tabBodies[WorkspaceTabKind::tracker] = [](Container&, int tabId) {
    auto* body = Gtk::make_managed<Gtk::Box>();
    auto* label = Gtk::make_managed<Gtk::Label>("Body " + std::to_string(tabId));
    label->set_name("body-label-" + std::to_string(tabId));
    // Neither the box nor the label is shown on purpose. The workspace has to show the whole body,
    // children included, for the checks below to pass.
    body->pack_start(*label);
    return body;
  };
  workspace_ = Gtk::make_managed<DesktopWorkspaceScreen>(*container_, std::move(screens));
  shown_ = std::make_unique<testing::TestWindow>(*Gtk::make_managed<LayerStack>(*workspace_), 1280, 720);
  shown_->show();
  settle();
  tabsNotifier().newTabPending();
  settle();
  click(find(*workspace_->bodyOf(2), "new-tab-tile-tracker"));
  // Mapped is the stronger question: it is true only when the label and all its ancestors are
  // shown, whereas visible tells of the label's own flag alone.
  EXPECT_TRUE(find(*shown_, "body-label-2").get_mapped()) << "from the picker";
  tabsNotifier().newTab(WorkspaceTabKind::tracker);
  settle();
  EXPECT_TRUE(find(*shown_, "body-label-3").get_mapped()) << "opened directly";
}

TEST_F(ShellTabsTest, SwitchingTabsNeverRebuildsABody) {
  container(testing::kTourSeen);
  open();
  auto& first = find<Gtk::Entry>(*shown_, "search-body-1");
  // The click gives the field the focus, so that the typed text lands in it.
  click(first);
  testing::Keyboard(*shown_).type("John 3");
  keys(GDK_KEY_t);
  keys(GDK_KEY_n);
  Gtk::Widget* second = workspace_->bodyOf(2);
  // Tab 3 is active after the two keys above, so going forward wraps to tab 1, whose typed text
  // must still be there.
  keys(GDK_KEY_Tab);
  EXPECT_EQ(tabs().activeTabId, 1) << "from the last tab to the first";
  // Compared by address: a new field filled with the same text would not pass.
  EXPECT_EQ(workspace_->bodyOf(1), &first);
  EXPECT_EQ(workspace_->bodyOf(2), second);
  EXPECT_EQ(first.get_text(), "John 3");
  EXPECT_TRUE(first.is_visible() && first.get_mapped());
  EXPECT_FALSE(second->get_mapped()) << "an inactive body is not shown";
}

TEST_F(ShellTabsTest, ATabsContextMenuOpensAtThePointerAndActsOnThatTab) {
  container(testing::kTourSeen);
  open();
  // Button 3, the secondary one, opens the menu of the chip under the pointer.
  click(chip(1), 3);
  ASSERT_TRUE(stack_->layerShown());
  EXPECT_FALSE(container_->read(workspaceOnTopProvider)) << "the menu covers the workspace";
  EXPECT_FALSE(menuRow("Close all other tabs").get_sensitive()) << "one tab only";
  // The result is not used. The call throws if the row is missing, and the row's text shows that
  // the menu names the tab it belongs to.
  menuRow("Close tab: Search");
  keys(GDK_KEY_t);
  EXPECT_EQ(tabs().tabOrder.size(), 1u) << "tab keys wait while a menu is open";
  click(menuRow("New tab"));
  // The layer may need several turns to close, and the next key press counts only once the
  // workspace is on top again.
  ASSERT_TRUE(settleUntil([&] { return !stack_->layerShown(); }));
  EXPECT_TRUE(container_->read(workspaceOnTopProvider));
  EXPECT_EQ(tabs().tabOrder, (std::vector<int>{1, 2}));
  EXPECT_EQ(tabs().tab(2)->kind, WorkspaceTabKind::pending);

  keys(GDK_KEY_t);
  // Tab 3 is active when the menu of tab 1 is opened. The final order of {1} therefore shows that
  // the menu acts on the tab clicked, not on the active one.
  click(chip(1), 3);
  EXPECT_TRUE(menuRow("Close all other tabs").get_sensitive());
  click(menuRow("Close all other tabs"));
  ASSERT_TRUE(settleUntil([&] { return tabs().tabOrder.size() == 1; }));
  EXPECT_EQ(tabs().tabOrder, std::vector<int>{1});
}

TEST_F(ShellTabsTest, APressSelectsATabAndADragReordersTheStrip) {
  container(testing::kTourSeen);
  open();
  keys(GDK_KEY_t);
  keys(GDK_KEY_t);
  ASSERT_EQ(tabs().activeTabId, 3);
  // One pointer serves the whole gesture, since the press, the moves and the release have to
  // belong together.
  testing::Pointer pointer(*shown_);
  pointer.moveTo(chip(1).label(), 4, 4);
  pointer.press();
  settle();
  EXPECT_EQ(tabs().activeTabId, 1) << "selected on the press, before the release";
  // The distance from one chip to the next: its width plus the gap.
  const double slot = chip(1).get_allocated_width() + kWorkspaceTabGap;
  // Four moves of half a slot make two slots, which carries tab 1 past tabs 2 and 3 and gives {2,
  // 3, 1}. With a slot of 200, that is four moves of 100. Settling between them lets the strip
  // follow the drag step by step.
  for (int step = 1; step <= 4; ++step) {
    pointer.moveBy(slot / 2, 0);
    settle();
  }
  pointer.release();
  settle();
  EXPECT_EQ(tabs().tabOrder, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(tabs().activeTabId, 1);
}

TEST_F(ShellTabsTest, FifteenTabsOverflowWithScrollButtonsAndKeepTheActiveTabInView) {
  container(testing::kTourSeen);
  open();
  // The first tab is there from the start, so 14 more make 15.
  for (int i = 0; i < 14; ++i) keys(GDK_KEY_t);
  ASSERT_EQ(tabs().tabOrder.size(), 15u);
  ASSERT_TRUE(settleUntil([&] { return strip().layout().overflow; }));
  for (Gtk::Button* button : {&strip().scrollLeftButton(), &strip().scrollRightButton()}) {
    EXPECT_TRUE(button->is_visible());
    ASSERT_NE(button->get_child(), nullptr);
    // The button may be visible while the icon inside it was not shown, so the child is checked
    // separately.
    EXPECT_TRUE(testing::shownInTree(*button->get_child())) << "the chevron of " << button->get_name() << " shows";
    EXPECT_GE(button->get_allocated_width(), 32);
  }
  EXPECT_EQ(chip(15).get_allocated_width(), 120) << "overflowing tabs are the narrowest";
  ASSERT_TRUE(settleUntilInView(15)) << "the new active tab is scrolled into view; at "
                                     << strip().scroller().get_hadjustment()->get_value() << " of "
                                     << strip().scroller().get_hadjustment()->get_upper() << " page "
                                     << strip().scroller().get_hadjustment()->get_page_size();
  // At the end of the strip the button for that side is disabled while the other stays usable.
  // This is polled because scrolling may still be going on.
  EXPECT_TRUE(settleUntil([&] { return !strip().scrollRightButton().get_sensitive(); })) << "at the right end";
  EXPECT_TRUE(strip().scrollLeftButton().get_sensitive());

  keys(GDK_KEY_Tab);
  ASSERT_EQ(tabs().activeTabId, 1);
  ASSERT_TRUE(settleUntilInView(1)) << "wrapping to the first tab scrolls back";
  EXPECT_TRUE(settleUntil([&] { return !strip().scrollLeftButton().get_sensitive(); })) << "at the left end";

  // The strip is at its left end here, so its offset starts from 0 and one step has to end at
  // exactly one chip of 120 plus the gap.
  click(strip().scrollRightButton());
  auto adjustment = strip().scroller().get_hadjustment();
  EXPECT_TRUE(settleUntil([&] { return adjustment->get_value() == 120 + kWorkspaceTabGap; }))
      << "a scroll button moves by one tab; at " << adjustment->get_value();
}

TEST_F(ShellTabsTest, TheAppMenuQuitsAndOpensThePlaceholdersOfUnservedScreens) {
  container(testing::kTourSeen);
  open();
  click(find(*shown_, "menuButton"));
  ASSERT_TRUE(stack_->layerShown());
  // Bare calls used as checks: each throws if the open menu lacks that row.
  menuRow("Actions");
  menuRow("Help");
  click(menuRow("About"));
  ASSERT_TRUE(settleUntil([&] { return findByName(*stack_, "workspace-placeholder-dialog") != nullptr; }));
  EXPECT_FALSE(findLabels(find(*stack_, "workspace-placeholder-dialog"), "About").empty());
  click(find(*stack_, "workspace-placeholder-dialog-close"));
  ASSERT_TRUE(settleUntil([&] { return !stack_->layerShown(); }));

  // The menu has to be opened again, as nothing is left on the stack once the dialog has closed.
  click(find(*shown_, "menuButton"));
  click(menuRow("Application settings"));
  ASSERT_TRUE(settleUntil([&] { return findByName(*stack_, "workspace-placeholder-dialog") != nullptr; }));
  click(find(*stack_, "workspace-placeholder-dialog-close"));
  ASSERT_TRUE(settleUntil([&] { return !stack_->layerShown(); }));

  // Nothing so far may have asked to quit, so the count of one below comes from the Quit row
  // alone.
  EXPECT_EQ(quits_, 0);
  click(find(*shown_, "menuButton"));
  click(menuRow("Quit"));
  EXPECT_TRUE(settleUntil([&] { return quits_ == 1; }));
}

TEST_F(ShellTabsTest, TheSessionBannerTellsOfTheFolderUsedForThisSessionOnly) {
  container(testing::kTourSeen);
  // Set before open(), which builds the banner. The first path is the standard folder used instead
  // and the second is the one that could not be opened, while the message names them the other way
  // round.
  container_->setOverride(dataRootSessionInfoProvider,
                          std::optional<DataRootSessionInfo>(DataRootSessionInfo{"/home/ann/.lumenar", "/media/usb"}));
  open();
  auto& banner = find(*shown_, "data-root-session-banner");
  EXPECT_TRUE(banner.is_visible());
  EXPECT_EQ(find<Gtk::Label>(*shown_, "data-root-session-banner-text").get_text(),
            "Could not open /media/usb. This session is using the standard folder: /home/ann/.lumenar");
}

}  // namespace
}  // namespace lumenar
