// What assistive tools read of a search tab's results, over the factory
// editions: the rows in view as list items named with their reference and
// texts, selected and focused as the list draws them, coming and going as
// the list scrolls, opened in a reader by their "activate" action; a row's
// note markers as buttons inside it; and the theme's focus ring round the row under the keyboard while the list has
// the focus.

#include <atk/atk.h>
#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "core/base/geometry.h"
#include "core/base/utf16.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/reader/providers/reader_providers.h"
#include "search_results_fixture.h"
#include "widgets/harness/input_events.h"

namespace lumenar {
namespace {

using testing::Keyboard;

// One reference to an accessible, dropped with it.
class Held {
 public:
  explicit Held(AtkObject* object = nullptr) : object_(object) {}
  Held(const Held& other) : object_(other.object_ ? ATK_OBJECT(g_object_ref(other.object_)) : nullptr) {}
  Held& operator=(Held other) {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Held() {
    if (object_ != nullptr) g_object_unref(object_);
  }
  AtkObject* get() const { return object_; }

 private:
  AtkObject* object_;
};

std::string nameOf(AtkObject* object) {
  const gchar* name = atk_object_get_name(object);
  return name != nullptr ? name : "";
}

bool has(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool in = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return in;
}

IntRect boxOf(AtkObject* object, AtkCoordType coords) {
  IntRect box;
  atk_component_get_extents(ATK_COMPONENT(object), &box.x, &box.y, &box.width, &box.height, coords);
  return box;
}

// The signals an accessible emitted, by name ("state-change:selected:1",
// "children-changed:add", "active-descendant-changed", ...), in order.
class Announcements {
 public:
  void listen(AtkObject* object) {
    ids_.push_back({object, g_signal_connect(object, "state-change", G_CALLBACK(&Announcements::state), this)});
    ids_.push_back({object, g_signal_connect(object, "children-changed::add", G_CALLBACK(&Announcements::added), this)});
    ids_.push_back(
        {object, g_signal_connect(object, "children-changed::remove", G_CALLBACK(&Announcements::removed), this)});
    ids_.push_back({object, g_signal_connect(object, "active-descendant-changed",
                                             G_CALLBACK(&Announcements::descendant), this)});
    ids_.push_back({object, g_signal_connect(object, "property-change::accessible-name",
                                             G_CALLBACK(&Announcements::renamed), this)});
  }
  ~Announcements() {
    for (const auto& [object, id] : ids_) g_signal_handler_disconnect(object, id);
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const std::string& heard : heard_) n += heard == what ? 1 : 0;
    return n;
  }
  AtkObject* lastDescendant = nullptr;

 private:
  static void state(AtkObject*, const gchar* name, gboolean on, Announcements* self) {
    self->heard_.push_back(std::string("state-change:") + name + ":" + (on ? "1" : "0"));
  }
  static void added(AtkObject*, guint, gpointer, Announcements* self) { self->heard_.push_back("children-changed:add"); }
  static void removed(AtkObject*, guint, gpointer, Announcements* self) {
    self->heard_.push_back("children-changed:remove");
  }
  static void descendant(AtkObject*, gpointer child, Announcements* self) {
    self->heard_.push_back("active-descendant-changed");
    self->lastDescendant = static_cast<AtkObject*>(child);
  }
  static void renamed(AtkObject*, gpointer, Announcements* self) { self->heard_.push_back("renamed"); }

  std::vector<std::pair<AtkObject*, gulong>> ids_;
  std::vector<std::string> heard_;
};

class SearchResultsAccessible : public testing::SearchResultsWidgetTest {
 protected:
  AtkObject* list() { return gtk_widget_get_accessible(GTK_WIDGET(rows().gobj())); }
  int childCount() { return atk_object_get_n_accessible_children(list()); }
  Held child(int position) { return Held(atk_object_ref_accessible_child(list(), position)); }
  std::vector<std::string> childNames() {
    std::vector<std::string> names;
    for (int i = 0; i < childCount(); ++i) names.push_back(nameOf(child(i).get()));
    return names;
  }
  std::string referenceOf(std::size_t index) {
    return utf16ToUtf8(formatSearchHitReference((*state().visibleHits)[index], catalog_.effectiveBooksFor(keyOf("KJV"))));
  }
  void tap(guint key, guint modifiers = 0) {
    Keyboard(*window_).tap(key, modifiers);
    settle();
  }
  void clickRow(std::size_t index) {
    // The row's middle, through the accessible's own box.
    const IntRect box = boxOf(child(static_cast<int>(index)).get(), ATK_XY_PARENT);
    testing::Pointer pointer(*window_);
    pointer.moveTo(rows(), 40, box.y + box.height / 2.0);
    pointer.press();
    pointer.release();
    settle();
  }
};

constexpr const char* kKjvGenesis24_67 =
    "And Isaac brought her into his mother Sarah’s tent, and took Rebekah, and she became his wife; and he loved "
    "her: and Isaac was comforted after his mother’s death.";
constexpr const char* kWebGenesis24_67 =
    "Isaac brought her into his mother Sarah’s tent, and took Rebekah, and she became his wife. He loved her. So "
    "Isaac was comforted after his mother’s death.";

TEST_F(SearchResultsAccessible, TheRowsInViewAreListItemsNamedWithTheirReferenceAndText) {
  open();
  search(u"loved");
  EXPECT_EQ(atk_object_get_role(list()), ATK_ROLE_LIST_BOX);
  EXPECT_EQ(nameOf(list()), "Search results");
  EXPECT_TRUE(has(list(), ATK_STATE_MANAGES_DESCENDANTS)) << "rows come and go: tools must not keep them";
  EXPECT_TRUE(has(list(), ATK_STATE_MULTISELECTABLE));
  ASSERT_EQ(static_cast<std::size_t>(childCount()), panel().list().laidOutRows().size());
  ASSERT_GT(childCount(), 2);

  const Held first = child(0);
  EXPECT_EQ(atk_object_get_role(first.get()), ATK_ROLE_LIST_ITEM);
  EXPECT_EQ(nameOf(first.get()), std::string("Genesis 24:67 ") + kKjvGenesis24_67);
  EXPECT_EQ(atk_object_get_parent(first.get()), list());
  EXPECT_EQ(atk_object_get_index_in_parent(first.get()), 0);
  for (AtkStateType state : {ATK_STATE_SELECTABLE, ATK_STATE_SELECTED, ATK_STATE_FOCUSABLE, ATK_STATE_SHOWING,
                             ATK_STATE_VISIBLE, ATK_STATE_ENABLED}) {
    EXPECT_TRUE(has(first.get(), state)) << atk_state_type_get_name(state);
  }
  const Held second = child(1);
  EXPECT_EQ(nameOf(second.get()).rfind(referenceOf(1) + " ", 0), 0u) << nameOf(second.get());
  EXPECT_FALSE(has(second.get(), ATK_STATE_SELECTED)) << "only the first hit is selected after a search";

  // Each row's box is its band of the list: as wide as the rows area, one
  // under the other, where the rows area is on the screen.
  const IntRect a = boxOf(first.get(), ATK_XY_PARENT);
  const IntRect b = boxOf(second.get(), ATK_XY_PARENT);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.width, rows().get_allocated_width());
  EXPECT_NEAR(a.height, panel().list().laidOutRows()[0].height, 1);
  EXPECT_EQ(b.y, a.y + a.height);
  int originX = 0;
  int originY = 0;
  rows().get_window()->get_origin(originX, originY);
  const IntRect onScreen = boxOf(second.get(), ATK_XY_SCREEN);
  EXPECT_EQ(onScreen.x, originX);
  EXPECT_EQ(onScreen.y, originY + b.y);
}

// With two editions side by side a row reads as the columns show it: each
// text after its edition's name as the header gives it, another edition's
// other verse numbers before its text; a change of columns renames the rows
// in view.
TEST_F(SearchResultsAccessible, EditionsSideBySideNameEachColumnAndRenameTheRows) {
  open(1000, 700);
  search(u"loved");
  const Held first = child(0);
  Announcements heard;
  heard.listen(first.get());
  session_->toggleDisplayedEdition(keyOf("WEB"));
  settle();
  EXPECT_EQ(nameOf(first.get()), std::string("Genesis 24:67 King James Version: ") + kKjvGenesis24_67 +
                                     " World English Bible: " + kWebGenesis24_67);
  EXPECT_GE(heard.count("renamed"), 1) << "tools that read the name before are told it changed";

  // The World English Bible numbers Romans 16:25-27 as 14:24-26.
  search(u"Romans 16:27");
  ASSERT_EQ(childCount(), 1);
  EXPECT_EQ(nameOf(child(0).get()),
            "Romans 16:27 King James Version: To God only wise, be glory through Jesus Christ for ever. Amen. "
            "World English Bible: 14:26 to the only wise God, through Jesus Christ, to whom be the glory forever! "
            "Amen.");
}

TEST_F(SearchResultsAccessible, SelectionAndFocusFollowTheKeyboardAndAreAnnounced) {
  open();
  search(u"loved");
  clickRow(0);
  ASSERT_TRUE(rows().has_focus());
  const Held first = child(0);
  const Held second = child(1);
  EXPECT_TRUE(has(first.get(), ATK_STATE_FOCUSED)) << "the row under the keyboard has the focus";
  EXPECT_FALSE(has(list(), ATK_STATE_FOCUSED)) << "not the list as a whole";

  Announcements heard;
  heard.listen(list());
  heard.listen(first.get());
  heard.listen(second.get());
  tap(GDK_KEY_Down, GDK_SHIFT_MASK);
  EXPECT_TRUE(has(second.get(), ATK_STATE_SELECTED));
  EXPECT_TRUE(has(second.get(), ATK_STATE_FOCUSED));
  EXPECT_TRUE(has(first.get(), ATK_STATE_SELECTED)) << "Shift extends the selection";
  EXPECT_FALSE(has(first.get(), ATK_STATE_FOCUSED));
  EXPECT_EQ(heard.count("state-change:selected:1"), 1);
  EXPECT_EQ(heard.count("state-change:focused:0"), 1);
  EXPECT_EQ(heard.count("state-change:focused:1"), 1);
  EXPECT_EQ(heard.count("active-descendant-changed"), 1);
  EXPECT_EQ(heard.lastDescendant, second.get());

  tap(GDK_KEY_Escape);
  EXPECT_FALSE(has(first.get(), ATK_STATE_SELECTED));
  EXPECT_FALSE(has(second.get(), ATK_STATE_SELECTED));
  EXPECT_EQ(heard.count("state-change:selected:0"), 2);
  EXPECT_TRUE(has(second.get(), ATK_STATE_FOCUSED)) << "Escape keeps the keyboard's row";

  query_->grab_focus();
  settle();
  EXPECT_FALSE(has(second.get(), ATK_STATE_FOCUSED)) << "the focus left the list";
  EXPECT_EQ(heard.count("state-change:focused:0"), 2);

  // A tool may move the keyboard to a row itself.
  const Held fourth = child(3);
  EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(fourth.get())));
  settle();
  EXPECT_TRUE(rows().has_focus());
  EXPECT_EQ(state().selection.focusInternalKey, (*state().visibleHits)[3].internalKey);
  EXPECT_TRUE(state().selection.selectedInternalKeys.empty()) << "moving the keyboard selects nothing";
  EXPECT_TRUE(has(fourth.get(), ATK_STATE_FOCUSED));
}

// Only the rows in view are children; those that leave go defunct, and the
// list says so, as it does for those that come.
TEST_F(SearchResultsAccessible, TheChildrenFollowTheRowsInViewAsTheListScrolls) {
  open();
  search(u"the");
  const Held first = child(0);
  const int before = static_cast<int>(childNames().size());
  Announcements heard;
  heard.listen(list());
  panel().list().jumpTo(panel().list().maxScrollOffset());
  settle();
  const auto& laidOut = panel().list().laidOutRows();
  ASSERT_EQ(static_cast<std::size_t>(childCount()), laidOut.size());
  EXPECT_EQ(laidOut.back().index, state().visibleHits->size() - 1);
  const std::vector<std::string> names = childNames();
  EXPECT_EQ(names.back().rfind(referenceOf(laidOut.back().index) + " ", 0), 0u) << names.back();
  EXPECT_TRUE(has(first.get(), ATK_STATE_DEFUNCT)) << "the first row left the view";
  EXPECT_EQ(atk_object_get_index_in_parent(first.get()), -1);
  EXPECT_EQ(heard.count("children-changed:remove"), before);
  EXPECT_EQ(heard.count("children-changed:add"), childCount());

  // A new search replaces every row.
  const Held last = child(childCount() - 1);
  search(u"loved");
  EXPECT_TRUE(has(last.get(), ATK_STATE_DEFUNCT));
  EXPECT_EQ(nameOf(child(0).get()), std::string("Genesis 24:67 ") + kKjvGenesis24_67);
}

// "activate" opens the hit in a reader tab, as the row's menu's "Read …"
// does, and is named like it; the standalone page opens no reader.
TEST_F(SearchResultsAccessible, ActivatingARowOpensItsHitInAReaderTab) {
  open();
  search(u"loved");
  const Held row = child(3);
  const SearchHit hit = (*state().visibleHits)[3];
  ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(row.get())), 1);
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(row.get()), 0), "activate");
  EXPECT_EQ(atk_action_get_localized_name(ATK_ACTION(row.get()), 0),
            "Read " + catalog_.readableCanonFor(keyOf("KJV")).labelFor(ReaderLocation{hit.book, hit.chapter, std::nullopt}));
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(row.get()), 0));
  ASSERT_TRUE(testing::pumpUntil([this] { return container_->read(workspaceTabsProvider).tabOrder.size() == 2; },
                                 turn()));
  const WorkspaceTabsState tabs = container_->read(workspaceTabsProvider);
  EXPECT_EQ(tabs.tabOrder[1], tabs.activeTabId);
  EXPECT_EQ(container_->read(readerLocationProvider(tabs.activeTabId)),
            (std::optional<ReaderLocation>(ReaderLocation{hit.book, hit.chapter, hit.verseStart})));
}

TEST_F(SearchResultsAccessible, TheStandalonePagesRowsHaveNoAction) {
  open(1280, 720, 0);
  search(u"loved");
  const Held row = child(0);
  EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(row.get())), 0);
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(row.get()), 0));
}

// A verse's note markers in view are buttons inside its row, named with
// their letter and boxed where they are drawn; pressing one opens its note
// as a click on it does.
TEST_F(SearchResultsAccessible, ARowsNoteMarkersAreButtonsInItThatOpenTheirNote) {
  open(1000, 700);
  session_->toggleDisplayedEdition(keyOf("WEB"));
  search(u"void");
  // Genesis 1:2: the World English Bible's "God’s Spirit" carries note a.
  const Held row = child(0);
  ASSERT_EQ(nameOf(row.get()).rfind("Genesis 1:2 ", 0), 0u) << nameOf(row.get());
  const std::vector<ResultRowMarker> drawn = panel().shownMarkers(0);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(atk_object_get_n_accessible_children(row.get()), 1);
  const Held marker(atk_object_ref_accessible_child(row.get(), 0));
  EXPECT_EQ(atk_object_get_role(marker.get()), ATK_ROLE_PUSH_BUTTON);
  EXPECT_EQ(nameOf(marker.get()), "Note " + drawn[0].note.label);
  EXPECT_EQ(atk_object_get_parent(marker.get()), row.get());
  EXPECT_EQ(atk_object_get_index_in_parent(marker.get()), 0);
  EXPECT_EQ(atk_object_get_n_accessible_children(child(1).get()), 0) << "Numbers 30:12 has no note";

  int originX = 0;
  int originY = 0;
  rows().get_window()->get_origin(originX, originY);
  const IntRect box = boxOf(marker.get(), ATK_XY_SCREEN);
  EXPECT_NEAR(box.x, originX + drawn[0].x, 1);
  EXPECT_NEAR(box.y, originY + drawn[0].y, 1);
  EXPECT_NEAR(box.width, drawn[0].width, 1);
  EXPECT_NEAR(box.height, drawn[0].height, 1);

  ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(marker.get())), 1);
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(marker.get()), 0), "click");
  EXPECT_EQ(panel().notePopover(), nullptr);
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(marker.get()), 0));
  ASSERT_TRUE(testing::pumpUntil([this] { return panel().notePopover() != nullptr; }, turn()));

  // Another search: the row and its marker are gone.
  search(u"loved");
  EXPECT_TRUE(has(marker.get(), ATK_STATE_DEFUNCT));
}

testing::Rgb rgbOf(Color color) { return {color.red(), color.green(), color.blue()}; }

// While the list has the keyboard's focus, the theme's ring (two pixels of
// the primary colour, inset by three) goes round the row under the
// keyboard, or round the whole list when that row is out of view; without
// the focus there is none, in either brightness.
TEST_F(SearchResultsAccessible, TheFocusRingMarksTheKeyboardsRowWhileTheListHasTheFocus) {
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
    AppThemeStylesheet stylesheet;
    const ThemeData theme = AppTheme::themeData(ThemeSpec{}, brightness);
    stylesheet.apply(theme);
    const testing::Rgb primary = rgbOf(theme.colorScheme.primary);
    open();
    window_->window().set_focus_visible(true);
    search(u"loved");
    clickRow(2);
    // The keyboard's row without the selection's bar.
    tap(GDK_KEY_Down, GDK_CONTROL_MASK);
    const IntRect row = boxOf(child(3).get(), ATK_XY_PARENT);
    // Where the ring lies: four pixels in from the row's edges, clear of
    // the row's own outline.
    const std::vector<std::pair<int, int>> ring = {
        {4, row.y + row.height / 2}, {row.width - 5, row.y + row.height / 2}, {row.width / 2, row.y + 4}};
    const auto ringShown = [&] {
      for (const auto& [x, y] : ring) {
        if (!near(testing::pixelOf(rows(), x, y), primary, 24)) return false;
      }
      return true;
    };
    EXPECT_TRUE(ringShown()) << describe(testing::pixelOf(rows(), ring[0].first, ring[0].second));
    const IntRect other = boxOf(child(5).get(), ATK_XY_PARENT);
    EXPECT_FALSE(near(testing::pixelOf(rows(), 4, other.y + other.height / 2), primary, 24)) << "another row";

    panel().list().jumpTo(panel().list().maxScrollOffset());
    settle();
    EXPECT_TRUE(near(testing::pixelOf(rows(), 2, rows().get_allocated_height() / 2), primary, 24))
        << "the row is out of view: round the list";

    panel().list().jumpTo(0);
    query_->grab_focus();
    settle();
    EXPECT_FALSE(ringShown()) << "the focus is in the query";
    TearDown();
  }
}

}  // namespace
}  // namespace lumenar
