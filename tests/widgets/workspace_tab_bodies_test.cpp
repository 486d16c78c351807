// The workspace over the real tab bodies: a pending tab turned into a
// search, reader or tracker tab by its kind picker shows that body whole
// from its first frame, over a data folder with trackers and without; and
// closing a tab whose widgets a screen reader has read takes its body away
// cleanly.

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "features/reader/screens/reader_tab_view.h"
#include "features/search/screens/search_tab_view.h"
#include "features/search/search_fixture.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/tracker/screens/tracker_tab_view.h"
#include "widgets/shell_fixture.h"

namespace lumenar {
namespace {

using testing::find;
using testing::findLabels;

std::string trackerDocument(const std::string& guid, const std::string& name) {
  return "---\normax:\n  type: tracker\n  version: 1.0\ntracker:\n  GUIDTracker: \"" + guid + "\"\n  Name: \"" + name +
         "\"\n---\n";
}

// Whether the widget is shown on the screen: mapped, with a size.
bool onScreen(Gtk::Widget& widget) {
  return widget.get_mapped() && widget.get_allocated_width() > 1 && widget.get_allocated_height() > 1;
}

// Reads the widget's accessible and those of everything inside it, as a
// screen reader walking the window does.
void readAccessibleTree(AtkObject* object) {
  const int count = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (!child) continue;
    readAccessibleTree(child);
    g_object_unref(child);
  }
}

class WorkspaceTabBodiesTest : public testing::ShellWidgetTest {
 protected:
  void SetUp() override {
    testing::ShellWidgetTest::SetUp();
    if (IsSkipped()) return;
    world_.addEdition("bible.kjv.ormax", testing::editionDocument("KJV", "en", "1:1:1 In the beginning\n"
                                                                               "1:1:2 And the earth\n"));
    world_.prefs().setBool("tour.workspaceIntroSeen", true);
  }

  // The workspace, its first tab a search tab, with the bodies the program
  // gives each kind, over the world's data folder.
  void open() {
    std::vector<Override> overrides = world_.overrides();
    overrides.push_back(overrideWith(searchBackendProvider, std::shared_ptr<SearchBackend>(backend_)));
    overrides.push_back(overrideWith(windowManagerClientProvider, &window_.windowManager));
    overrides.push_back(overrideWith(gtkDecorationLayoutClientProvider, &window_.decorationLayout));
    container_ = std::make_unique<Container>(loop_, std::move(overrides));
    WorkspaceScreens screens;
    screens.tabBodies[WorkspaceTabKind::search] = [](Container& container, int tabId) {
      return Gtk::make_managed<SearchTabView>(container, tabId);
    };
    screens.tabBodies[WorkspaceTabKind::reader] = [](Container& container, int tabId) {
      return Gtk::make_managed<ReaderTabView>(container, tabId, [](Gtk::Widget&) {});
    };
    screens.tabBodies[WorkspaceTabKind::tracker] = [](Container& container, int tabId) {
      return Gtk::make_managed<TrackerTabView>(container, tabId);
    };
    workspace_ = Gtk::make_managed<DesktopWorkspaceScreen>(*container_, std::move(screens));
    show(*Gtk::make_managed<LayerStack>(*workspace_));
  }

  // Until the tracker list's reloads are over and shown.
  void settleTrackers() {
    ASSERT_TRUE(settleUntil([&] {
      const auto list = container_->read(trackersProvider);
      return list.hasValue() && !list.isLoading();
    }));
    settle();
  }

  int activeTab() { return container_->read(workspaceTabsProvider).activeTabId; }
  Gtk::Widget& activeBody() { return *workspace_->bodyOf(activeTab()); }

  // Ctrl+N, then a click on the picker's tile of that kind.
  void pick(const std::string& kind) {
    pickUntilFirstFrame(kind);
    settle();
  }
  // The same up to the new body's first frame, with the work that the body
  // starts then (a tracker list read from disk) held back.
  void pickUntilFirstFrame(const std::string& kind) {
    testing::Keyboard(*shown_).tap(GDK_KEY_n, GDK_CONTROL_MASK);
    settle();
    testing::Pointer(*shown_).click(find(activeBody(), "new-tab-tile-" + kind));
    loop_.drain();
    testing::pumpPending();
    shown_->nextFrame();
  }

  testing::SearchWorld world_;
  std::shared_ptr<testing::ScriptedBackend> backend_ = std::make_shared<testing::ScriptedBackend>();
  DesktopWorkspaceScreen* workspace_ = nullptr;
};

TEST_F(WorkspaceTabBodiesTest, EachKindChosenInThePickerShowsItsControls) {
  open();
  pick("search");
  EXPECT_TRUE(onScreen(dynamic_cast<SearchTabView&>(activeBody()).omnibox().queryField()));
  EXPECT_TRUE(onScreen(find(activeBody(), "search-placeholder-text")));

  pick("reader");
  EXPECT_TRUE(onScreen(find(activeBody(), "reader-passage-field")));
  EXPECT_TRUE(onScreen(find(activeBody(), "reader-chapter-pane")));

  pick("tracker");
  EXPECT_TRUE(onScreen(find(activeBody(), "tracker-add")));
  auto& empty = find<Gtk::Label>(activeBody(), "tracker-list-empty");
  EXPECT_TRUE(onScreen(empty));
  EXPECT_EQ(empty.get_text(), "No reading trackers yet. Use + to create one.");
}

// A tracker tab opened when the list is already loaded shows that list from
// its first frame, not an empty page until the reload the tab asks for.
TEST_F(WorkspaceTabBodiesTest, ASecondTrackerTabShowsTheLoadedListAtOnce) {
  world_.folder.write("trackers/tracker.aaaaaaaaaaaa.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha"));
  open();
  pick("tracker");
  settleTrackers();
  ASSERT_TRUE(onScreen(find(activeBody(), "tracker-row-0")));
  pickUntilFirstFrame("tracker");
  EXPECT_TRUE(onScreen(find(activeBody(), "tracker-add")));
  EXPECT_TRUE(onScreen(find(activeBody(), "tracker-row-0"))) << "the list waits for the reload";
  EXPECT_FALSE(findLabels(activeBody(), "Alpha").empty());

  settleTrackers();
  std::filesystem::remove(world_.folder.path("trackers/tracker.aaaaaaaaaaaa.ormax"));
  pickUntilFirstFrame("tracker");
  EXPECT_TRUE(onScreen(find(activeBody(), "tracker-row-0"))) << "the list as last read";
  settleTrackers();
  EXPECT_TRUE(onScreen(find(activeBody(), "tracker-list-empty"))) << "then the list read again";
}

TEST_F(WorkspaceTabBodiesTest, ClosingATabThatAScreenReaderReadKeepsTheProgramRunning) {
  open();
  pick("reader");
  pick("tracker");
  // The tracker, the reader, then the search tab, each active when closed.
  for (int tab : {3, 2, 1}) {
    ASSERT_EQ(activeTab(), tab);
    readAccessibleTree(gtk_widget_get_accessible(GTK_WIDGET(shown_->window().gobj())));
    testing::Keyboard(*shown_).tap(GDK_KEY_w, GDK_CONTROL_MASK);
    settle();
    EXPECT_EQ(workspace_->bodyOf(tab), nullptr);
  }
  EXPECT_EQ(container_->read(workspaceTabsProvider).tab(activeTab())->kind, WorkspaceTabKind::pending);
}

}  // namespace
}  // namespace lumenar
