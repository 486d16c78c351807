// The results area of a search tab over the factory editions: rows of real
// hits laid out only in view, selection by pointer and keys, copying through
// the copy profiles with its toasts, type to search, the hit menu with
// "Read …", and the parallel columns.

#include <gdk/gdkkeysyms.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/bible_catalog/default_book_table.h"
#include "core/search/profile_formatting_facade.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/model/desktop_table_colors.h"
#include "core/widgets/note_popover.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/modules/providers/modules_provider.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/providers/reader_typographic_provider.h"
#include "features/search/models/search_results_layout.h"
#include "features/search/widgets/search_results_actions.h"
#include "search_results_fixture.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/scroll_events.h"

namespace lumenar {
namespace {

using testing::find;
using testing::findByName;
using testing::Keyboard;
using testing::Pointer;
using testing::pumpUntil;

// Adds raw pointer events and readers of the panel's state to the fixture. Tests name rows by
// position in the list, while the selection, anchor and focus are held as internal keys, so the
// helpers translate between the two. Pointer events go straight into GTK's dispatcher with
// hand-set coordinates, modifiers and device. sendButton leaves settling to its caller; the other
// input helpers settle themselves, so the state can be read right after them.
class SearchResults : public testing::SearchResultsWidgetTest {
 protected:
  // A press on the row at that position of the list, as the display sends
  // it, with the modifiers held.
  void pressRow(std::size_t index, guint button = 1, guint modifiers = 0, GdkEventType type = GDK_BUTTON_PRESS) {
    sendButton(index, type, button, modifiers);
    // A plain press gets its release here, so no drag is left open behind it. Another type, such
    // as GDK_2BUTTON_PRESS, goes out alone: no single presses come before it and no release
    // follows.
    if (type == GDK_BUTTON_PRESS) sendButton(index, GDK_BUTTON_RELEASE, button, modifiers);
    settle();
  }
  // source: the device that made the press (a pen, a touchpad), when not
  // the seat's mouse.
  void sendButton(std::size_t index, GdkEventType type, guint button, guint modifiers, guint held = 0,
                  GdkDevice* source = nullptr) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
    // Without g_object_ref each event would take away a reference that the widget's window still
    // counts on.
    event->button.window = GDK_WINDOW(g_object_ref(rows().get_window()->gobj()));
    event->button.send_event = TRUE;
    // The counter is shared with clickAt and moveOverRow, so each hand-built event is one
    // millisecond later than the one before it, whatever mix of presses and moves a test sends.
    event->button.time = ++time_;
    event->button.x = 40;
    // The row must be laid out at this moment: rowMiddle turns a position in the list into a
    // height within the visible area, and fails the test when the row is out of view.
    event->button.y = rowMiddle(index);
    event->button.button = button;
    // GDK reports the state as it was just before the event. A press of button 1 therefore carries
    // no button mask, while its release carries GDK_BUTTON1_MASK, which callers pass as held.
    event->button.state = static_cast<GdkModifierType>(modifiers | held);
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // Without a source device GDK falls back to the event's own device, here the seat's pointer,
    // so a call that names no source counts as a press of the mouse.
    if (source != nullptr) gdk_event_set_source_device(event, source);
    // Dispatch is synchronous: the handlers have run when this returns, which is why the event can
    // be freed on the next line.
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  // A press and release at a point of the rows area.
  void clickAt(double x, double y) {
    // Unlike sendButton this takes a free point, for targets smaller than a row such as a note
    // marker, and leaves the modifier and button state at zero for both events.
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->button.window = GDK_WINDOW(g_object_ref(rows().get_window()->gobj()));
      event->button.send_event = TRUE;
      event->button.time = ++time_;
      event->button.x = x;
      event->button.y = y;
      event->button.button = 1;
      gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gtk_main_do_event(event);
      gdk_event_free(event);
    }
    settle();
  }
  // This reads the widget's own visible flag, which the panel's layout switches; call settle first
  // so that the flag belongs to the current width and columns.
  bool hScrollShown() { return find(*window_, "search-results-columns-scrollbar").get_visible(); }
  int hScrollHeight() { return find(*window_, "search-results-columns-scrollbar").get_allocated_height(); }
  // When no visible hit has the key the result is the number of visible keys, one past the last
  // row. Callers check it against the hit count before they use it as a position.
  std::size_t rowOfKey(std::int64_t key) const {
    const auto keys = state().visibleKeys();
    return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
  }
  // held says which buttons are down during the move. GDK_BUTTON1_MASK continues a drag, and 0
  // tells the list that the button is up, even if it saw no release.
  void moveOverRow(std::size_t index, guint held) {
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(rows().get_window()->gobj()));
    event->motion.send_event = TRUE;
    event->motion.time = ++time_;
    event->motion.x = 40;
    event->motion.y = rowMiddle(index);
    event->motion.state = static_cast<GdkModifierType>(held);
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
    settle();
  }
  // Row offsets count from the top of the whole list, events from the top of the visible area, so
  // the scroll offset is taken off. A row at offset 300 with height 40, in a list scrolled by 100,
  // has its middle at 300 - 100 + 20 = 220.
  double rowMiddle(std::size_t index) {
    for (const VirtualListRow& row : panel().list().laidOutRows()) {
      if (row.index == index) return row.offset - panel().list().scrollOffset() + row.height / 2;
    }
    // The failure does not stop the test: the caller goes on with -1, a point above the rows area,
    // so look at this message first when later checks fail too.
    ADD_FAILURE() << "row " << index << " is not laid out";
    return -1;
  }
  // The position is not checked, so a test first makes sure that its search found enough hits.
  std::int64_t keyAt(std::size_t index) const { return (*state().visibleHits)[index].internalKey; }
  // The keys come back in the order the positions were given. Comparing them with selected()
  // therefore checks the order in which rows joined the selection, not just which rows are in it.
  std::vector<std::int64_t> keysAt(std::vector<std::size_t> positions) const {
    std::vector<std::int64_t> keys;
    for (std::size_t at : positions) keys.push_back(keyAt(at));
    return keys;
  }
  std::vector<std::int64_t> selected() const { return state().selection.selectedInternalKeys.keys(); }
  // The focus key is read without a check, so a row must hold the focus. If that row is no longer
  // among the visible keys the result is the number of keys.
  std::size_t focusPosition() const {
    const auto keys = state().visibleKeys();
    return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), *state().selection.focusInternalKey) - keys.begin());
  }
  void tap(guint key, guint modifiers = 0) {
    Keyboard(*window_).tap(key, modifiers);
    settle();
  }
  std::string clipboardText() {
    // wait_for_text runs the main loop until the clipboard's owner answers, so pending events and
    // timers may run during this call. Without any text on the clipboard the result is empty.
    return Gtk::Clipboard::get_for_display(window_->window().get_display(), GDK_SELECTION_CLIPBOARD)->wait_for_text();
  }
  // The clipboard's text after act, which copies. Other test processes on the
  // same display may take the clipboard meanwhile: then act runs again, up
  // to three times, until the text is the one expected.
  std::string copiedBy(const std::function<void()>& act, const std::string& expected) {
    // The harness's key events run a little ahead of the display's clock, and
    // the display ignores a first claim of the clipboard from the future:
    // this process claims it now, so that the copy only replaces the text.
    Gtk::Clipboard::get_for_display(window_->window().get_display(), GDK_SELECTION_CLIPBOARD)->set_text("before");
    std::string text;
    // The text starts out empty, so an expected text that is not empty makes act run at least
    // once. Since act may run three times, it must leave the selection such that a second run
    // copies the same thing.
    for (int attempt = 0; attempt < 3 && text != expected; ++attempt) {
      act();
      text = clipboardText();
    }
    return text;
  }
  // Joins the labels found under the named widget with line breaks, the first without one before
  // it. A toast with two labels thus reads as "first\nsecond" and can be compared as one string.
  std::string labelTextOf(const std::string& name) {
    std::string text;
    for (Gtk::Widget* w : testing::allWidgets(find(*window_, name))) {
      if (auto* label = dynamic_cast<Gtk::Label*>(w)) text += (text.empty() ? "" : "\n") + label->get_text();
    }
    return text;
  }
  // What the copy assembly makes of these hits with the default profile.
  std::string expectedCopy(std::vector<SearchHit> hits, const std::string& abbr = "KJV") {
    // The profiles are read from the same container the panel uses, so the expected text follows
    // the current settings instead of repeating a fixed string. The hits must be given in display
    // order, since they are formatted as they come.
    const CopyProfile profile = container_->read(resolvedDefaultCopyProfileProvider);
    const TypographicProfile typographic =
        container_->read(resolvedTypographicProfileForEditionProvider(std::optional<std::string>(keyOf(abbr))));
    const ReferenceProfile reference =
        container_->read(copyReferenceProfileProvider(CopyReferenceProfileKey{profile, typographic}));
    // The book names come from catalog_, the fixture's own copy read from the folder. It does not
    // change when a test uninstalls a module through a live catalog.
    return utf16ToUtf8(ProfileFormattingFacade::versesToPlainText(hits, catalog_.effectiveBooksFor(keyOf(abbr)), profile,
                                                                  std::nullopt, reference, typographic));
  }

  guint32 time_ = 1000;
};

// The list must know all 89 rows while it lays out just those near the viewport. The bound of 30
// is loose on purpose: the exact number depends on fonts and row heights in the 720 pixel window.
TEST_F(SearchResults, ASearchShowsItsHitsAsRowsLaidOutOnlyInView) {
  open();
  search(u"loved");
  ASSERT_EQ(state().visibleHits->size(), 89u);
  EXPECT_EQ(panel().list().rowCount(), 89u);
  const auto& laidOut = panel().list().laidOutRows();
  ASSERT_FALSE(laidOut.empty());
  EXPECT_LT(laidOut.size(), 30u) << "only the rows in view are laid out";
  // The search selects its first hit by itself; no key or pointer was used up to here.
  EXPECT_EQ(selected(), keysAt({0})) << "the first row is selected";
  EXPECT_EQ(utf16ToUtf8(formatSearchHitReference(state().visibleHits->front(), catalog_.effectiveBooksFor(keyOf("KJV")))),
            "Genesis 24:67");
  EXPECT_TRUE(findByName(window_->content(), "search-results-header")->get_visible());
  EXPECT_EQ(labelTextOf("search-results-sort"), "Reference");
}

TEST_F(SearchResults, PointerPressesSelectAsClickShiftAndControlClickSay) {
  open();
  search(u"loved");
  pressRow(1);
  EXPECT_EQ(selected(), keysAt({1}));
  EXPECT_TRUE(rows().has_focus());
  // The anchor is row 1 from the plain click, so Shift on row 4 selects 1 to 4 and leaves the
  // anchor where it was.
  pressRow(4, 1, GDK_SHIFT_MASK);
  EXPECT_EQ(selected(), keysAt({1, 2, 3, 4}));
  EXPECT_EQ(state().selection.anchorInternalKey, keyAt(1)) << "Shift keeps the anchor";
  // Control takes row 2 out but still makes it the anchor, so an anchor can be a row that is not
  // selected. The next step depends on that.
  pressRow(2, 1, GDK_CONTROL_MASK);
  EXPECT_EQ(selected(), keysAt({1, 3, 4})) << "Control toggles a selected row out";
  EXPECT_EQ(state().selection.anchorInternalKey, keyAt(2));
  // The range runs from the anchor 2 to row 6. Rows 3 and 4 are already selected and keep their
  // places, so 2, 5 and 6 are appended: 1, 3, 4 becomes 1, 3, 4, 2, 5, 6.
  pressRow(6, 1, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_EQ(selected(), keysAt({1, 3, 4, 2, 5, 6})) << "Control+Shift adds the range from the anchor";
  pressRow(0, 2);
  EXPECT_EQ(selected(), keysAt({1, 3, 4, 2, 5, 6})) << "the middle button changes nothing";
}

TEST_F(SearchResults, DraggingSelectsTheRowsBetweenPressAndPointer) {
  open();
  search(u"loved");
  pressRow(0);
  // sendButton is used instead of pressRow because pressRow would release the button at once and
  // there would be no drag.
  sendButton(3, GDK_BUTTON_PRESS, 1, 0);
  moveOverRow(5, GDK_BUTTON1_MASK);
  moveOverRow(7, GDK_BUTTON1_MASK);
  EXPECT_EQ(selected(), keysAt({3, 4, 5, 6, 7}));
  // The range is worked out anew from the pressed row at each move: from 3 to 7 it held five rows,
  // from 3 to 4 it holds two, and rows 5 to 7 drop out.
  moveOverRow(4, GDK_BUTTON1_MASK);
  EXPECT_EQ(selected(), keysAt({3, 4})) << "moving back shrinks the range";
  sendButton(4, GDK_BUTTON_RELEASE, 1, 0, GDK_BUTTON1_MASK);
  // A move with no button down after the release is plain hovering and must not reach the
  // selection.
  moveOverRow(6, 0);
  EXPECT_EQ(selected(), keysAt({3, 4})) << "after the release the pointer selects nothing";

  // With Control the drag starts from the rows already selected, 3 and 4, and adds its own range 8
  // to 9 to them.
  sendButton(8, GDK_BUTTON_PRESS, 1, GDK_CONTROL_MASK);
  moveOverRow(9, GDK_BUTTON1_MASK | GDK_CONTROL_MASK);
  EXPECT_EQ(selected(), keysAt({3, 4, 8, 9})) << "a drag begun with Control adds to the selection";
  // No release is sent here, as when the button was let go where the list could not see it. The
  // missing button mask ends the drag, and the later move with the mask does not take it up again,
  // since no new press came.
  moveOverRow(10, 0);
  moveOverRow(11, GDK_BUTTON1_MASK);
  EXPECT_EQ(selected(), keysAt({3, 4, 8, 9})) << "a move without the button ended the drag";
}

TEST_F(SearchResults, KeysMoveExtendToggleAndClearTheSelection) {
  open();
  search(u"loved");
  // Gives the list the keyboard focus and puts anchor and focus on row 0, so that the keys below
  // count from a known row.
  pressRow(0);
  tap(GDK_KEY_Down);
  EXPECT_EQ(selected(), keysAt({1}));
  // After the plain Down the anchor is row 1; two steps with Shift move the focus to 3 and select
  // everything between them.
  tap(GDK_KEY_Down, GDK_SHIFT_MASK);
  tap(GDK_KEY_Down, GDK_SHIFT_MASK);
  EXPECT_EQ(selected(), keysAt({1, 2, 3}));
  tap(GDK_KEY_Down, GDK_CONTROL_MASK);
  EXPECT_EQ(selected(), keysAt({1, 2, 3})) << "Control moves the focus alone";
  EXPECT_EQ(focusPosition(), 4u);
  // The focused row 4 was reached without being selected, so Control+Space adds it to the three
  // rows there.
  tap(GDK_KEY_space, GDK_CONTROL_MASK);
  EXPECT_EQ(selected(), keysAt({1, 2, 3, 4}));
  tap(GDK_KEY_Escape);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(focusPosition(), 4u) << "Escape keeps the focus outline";

  // The page depends on the viewport and the row heights, so it is asked of the panel and not
  // written as a number. It must be more than one row, or Page Down could not be told from Down.
  const int page = panel().keyboardPageSize();
  EXPECT_GT(page, 1);
  tap(GDK_KEY_Page_Down);
  EXPECT_EQ(focusPosition(), 4u + static_cast<std::size_t>(page));
  // The focus must stay where the plain Page Down left it, at 4 plus one page: this combination is
  // left for others to handle.
  tap(GDK_KEY_Page_Down, GDK_CONTROL_MASK);
  EXPECT_EQ(focusPosition(), 4u + static_cast<std::size_t>(page)) << "Control+Page Down is not the panel's";
  // Selecting everything also sets both ends of the range: the anchor goes to the first row and
  // the focus to the last, 88 of 0 to 88.
  tap(GDK_KEY_a, GDK_CONTROL_MASK);
  EXPECT_EQ(selected().size(), 89u);
  EXPECT_EQ(state().selection.anchorInternalKey, keyAt(0));
  EXPECT_EQ(state().selection.focusInternalKey, keyAt(88));
  tap(GDK_KEY_Home);
  EXPECT_EQ(selected(), keysAt({0}));
  // There is no row above to extend to. Shift still means selecting, so the key must not hand the
  // focus over to the query as the plain Up below does.
  tap(GDK_KEY_Up, GDK_SHIFT_MASK);
  EXPECT_TRUE(rows().has_focus()) << "Shift+Up on the first row stays in the list";
  tap(GDK_KEY_Up);
  EXPECT_TRUE(query_->has_focus()) << "Up on the first row goes to the query";
}

TEST_F(SearchResults, EndOnTwentyFourThousandRowsShowsTheLastRowAtOnce) {
  open();
  search(u"the");
  ASSERT_EQ(state().visibleHits->size(), 24091u);
  // The search itself does not put the keyboard focus in the rows; without this click End would go
  // elsewhere.
  pressRow(0);
  tap(GDK_KEY_End);
  const auto& laidOut = panel().list().laidOutRows();
  ASSERT_FALSE(laidOut.empty());
  EXPECT_EQ(laidOut.back().index, 24090u);
  // The last row's bottom edge, in list coordinates, must equal the scroll offset plus the
  // viewport's height. Half a pixel is allowed because the offsets are fractional. A wrong total
  // of estimated row heights would show here as a gap or a cut row.
  EXPECT_NEAR(laidOut.back().offset + laidOut.back().height,
              panel().list().scrollOffset() + panel().list().viewportHeight(), 0.5)
      << "the last row's bottom meets the viewport's";
  EXPECT_EQ(selected(), keysAt({24090}));
  tap(GDK_KEY_Home);
  EXPECT_EQ(panel().list().laidOutRows().front().index, 0u);
  EXPECT_EQ(panel().list().scrollOffset(), 0);
}

TEST_F(SearchResults, ControlCCopiesTheSelectionThroughTheDefaultProfile) {
  open();
  search(u"loved");
  // Row 3 is selected before row 1, so the order of selection and the order on screen differ and
  // the copy has to sort them.
  pressRow(3);
  pressRow(1, 1, GDK_CONTROL_MASK);
  const std::vector<SearchHit>& hits = *state().visibleHits;
  const std::string expected = expectedCopy({hits[1], hits[3]});
  EXPECT_EQ(copiedBy([this] { tap(GDK_KEY_c, GDK_CONTROL_MASK); }, expected), expected)
      << "in display order, not the order of selection";
  const CopyProfile profile = container_->read(resolvedDefaultCopyProfileProvider);
  // The profile's name is read from the container, so the check holds whatever the default profile
  // is called.
  EXPECT_EQ(labelTextOf("copy-chord-success-toast"), "Copied with the profile: " + profile.name + ".");
  // Four seconds is the longest wait; the loop ends as soon as the toast is gone.
  EXPECT_TRUE(pumpUntil([this] { return findByName(window_->content(), "copy-chord-success-toast") == nullptr; },
                        turn(), std::chrono::seconds(4)))
      << "the toast goes by itself";
}

TEST_F(SearchResults, ATwoStrokeChordWaitsWithItsToastThenCopies) {
  open();
  CopyProfile chorded = container_->read(resolvedDefaultCopyProfileProvider);
  chorded.id = "0123456789abcdef0123456789abcdef";
  chorded.name = "Chorded";
  chorded.isDefault = false;
  // The third flag is Alt: the stroke is answered by K with GDK_MOD1_MASK and shown in the toast
  // as Alt+K. The second stroke has no modifier, so a bare R completes the chord.
  chorded.shortcut1 = CopyShortcutChord{false, false, true, "K"};
  chorded.shortcut2 = CopyShortcutChord{false, false, false, "R"};
  // The stored profiles load asynchronously, and the change is made once they are there.
  ASSERT_TRUE(pumpUntil([this] { return container_->read(copyProfilesProvider).hasValue(); }, turn()));
  // Two levels of optional: the outer one is empty until the task settles, the inner one is empty
  // when the profile was accepted and holds a reason when it was refused.
  std::optional<std::optional<std::string>> refusal;
  container_->notifier(copyProfilesProvider).upsert(chorded).onSettled([&](TaskResult<std::optional<std::string>> r) {
    refusal = r.get();
  });
  ASSERT_TRUE(pumpUntil([&] { return refusal.has_value(); }, turn()));
  ASSERT_EQ(*refusal, std::nullopt);
  search(u"loved");
  pressRow(2);
  // Puts a known text on the clipboard, so that the test can tell that the first stroke alone
  // copied nothing.
  Gtk::Clipboard::get_for_display(window_->window().get_display(), GDK_SELECTION_CLIPBOARD)->set_text("before");
  tap(GDK_KEY_k, GDK_MOD1_MASK);
  EXPECT_EQ(labelTextOf("copy-chord-pending-toast"), "Shortcuts: Alt+K\nOptions (within 2 seconds): R");
  EXPECT_EQ(clipboardText(), "before");
  // The bare R must arrive within the two seconds named in the toast. In the list a plain letter
  // would otherwise start a new query, which is why the query field is checked for being empty
  // afterwards.
  tap(GDK_KEY_r);
  EXPECT_EQ(findByName(window_->content(), "copy-chord-pending-toast"), nullptr);
  EXPECT_EQ(labelTextOf("copy-chord-success-toast"), "Copied with the profile: Chorded.");
  EXPECT_NE(clipboardText(), "before");
  EXPECT_EQ(query_->get_text(), "") << "the second stroke did not also start a query";

  // The chord is begun again to see how it is given up. Escape usually clears the selection in
  // this list, so while a chord is pending the key must be used up by the wait and go no further.
  tap(GDK_KEY_k, GDK_MOD1_MASK);
  tap(GDK_KEY_Escape);
  EXPECT_EQ(findByName(window_->content(), "copy-chord-pending-toast"), nullptr) << "Escape ends the wait";
  EXPECT_EQ(selected(), keysAt({2})) << "the swallowed Escape did not clear the selection";
}

TEST_F(SearchResults, TypingInTheListStartsANewQuery) {
  open();
  search(u"loved");
  pressRow(0);
  // The three letters are sent without settling between them, like fast typing. The first one
  // moves the focus to the query field, and the other two must be added behind it, not overwrite
  // it.
  Keyboard keyboard(*window_);
  keyboard.tap(GDK_KEY_a);
  keyboard.tap(GDK_KEY_b);
  keyboard.tap(GDK_KEY_c);
  settle();
  EXPECT_EQ(query_->get_text(), "abc");
  EXPECT_TRUE(query_->has_focus());
  // The caret stands after the third letter with the text kept, so the next key appends to it.
  EXPECT_EQ(query_->get_position(), 3);
  tap(GDK_KEY_d);
  EXPECT_EQ(query_->get_text(), "abcd") << "the field itself takes typing once it has the focus";
}

TEST_F(SearchResults, TheHitMenuCopiesAndReadOpensAReaderTabAfterTheSearchTab) {
  open();
  search(u"loved");
  pressRow(2);
  // Button 3 on a row outside the selection: the earlier selection of row 2 gives way to row 4, so
  // the menu acts on the row under the pointer.
  pressRow(4, 3);
  EXPECT_EQ(selected(), keysAt({4})) << "a right-click on an unselected row selects it alone";
  // Taken by value, so the hit stays usable while the menu opens a tab and changes state.
  const SearchHit hit = (*state().visibleHits)[4];
  ASSERT_TRUE(pumpUntil([this] { return !testing::findLabels(window_->content(), "Copy verse").empty(); }, turn()));
  // The menu names book and chapter without a verse, hence the empty third field. The tab it opens
  // does go to the verse, which is checked below with hit.verseStart.
  const std::string read = "Read " + catalog_.readableCanonFor(keyOf("KJV")).labelFor(ReaderLocation{hit.book, hit.chapter, std::nullopt});
  ASSERT_EQ(testing::findLabels(window_->content(), read).size(), 1u);
  Pointer pointer(*window_);
  pointer.click(*testing::findLabels(window_->content(), read).front());
  settle();
  const WorkspaceTabsState tabs = container_->read(workspaceTabsProvider);
  // The search tab and the new reader tab.
  ASSERT_EQ(tabs.tabOrder.size(), 2u);
  EXPECT_EQ(tabs.tabOrder[1], tabs.activeTabId) << "right after the search tab, and active";
  EXPECT_EQ(container_->read(readerLocationProvider(tabs.activeTabId)),
            (std::optional<ReaderLocation>(ReaderLocation{hit.book, hit.chapter, hit.verseStart})));
  EXPECT_EQ(container_->read(readerUiEditionAbbrProvider(tabs.activeTabId)), std::optional<std::string>(keyOf("KJV")));
}

TEST_F(SearchResults, ADoubleClickCopiesTheWholeSelectionItBelongsTo) {
  open();
  search(u"loved");
  pressRow(1);
  pressRow(3, 1, GDK_SHIFT_MASK);
  const std::vector<SearchHit>& hits = *state().visibleHits;
  const std::string three = expectedCopy({hits[1], hits[2], hits[3]});
  // The double press leaves the selection of rows 1 to 3 as it is, so copiedBy can repeat it and
  // get the same text.
  EXPECT_EQ(copiedBy([this] { pressRow(2, 1, 0, GDK_2BUTTON_PRESS); }, three), three)
      << "a selected row copies the selection";
  // Row 7 lies outside rows 1 to 3. It first becomes the whole selection and is then copied alone.
  const std::string one = expectedCopy({hits[7]});
  EXPECT_EQ(copiedBy([this] { pressRow(7, 1, 0, GDK_2BUTTON_PRESS); }, one), one);
  EXPECT_EQ(selected(), keysAt({7})) << "an unselected row becomes the selection";
}

TEST_F(SearchResults, ParallelEditionsShowAsColumnsWithOneSideScroll) {
  open(1000, 700);
  search(u"loved");
  session_->toggleDisplayedEdition(keyOf("WEB"));
  settle();
  // The width left over after the fixed parts is shared equally. With a rows area of 980 pixels,
  // 980 - 168 - 24 - 40 = 748, which gives 374 to each of the two columns.
  EXPECT_EQ(panel().columnWidth(), (rows().get_allocated_width() - 168 - 24 - 40) / 2)
      << "the rows' width, less the vertical bar beside them";
  EXPECT_NE(findByName(window_->content(), "search-results-column-" + keyOf("KJV")), nullptr);
  EXPECT_NE(findByName(window_->content(), "search-results-column-" + keyOf("WEB")), nullptr);
  Gtk::Widget& action = find(*window_, "search-results-column-" + keyOf("KJV"));
  EXPECT_EQ(action.get_tooltip_text(), "Copy and Read use this Bible");
  Pointer pointer(*window_);
  // Clicking a column's header pins that edition for Copy and Read.
  pointer.click(find(*window_, "search-results-column-" + keyOf("WEB")));
  settle();
  EXPECT_EQ(session_->actionEditionAbbr(), std::optional<std::string>(keyOf("WEB")));
  // The pinned column is hidden. The action edition must fall back to the searched one, or a copy
  // would use a text that is no longer on screen.
  session_->toggleDisplayedEdition(keyOf("WEB"));
  settle();
  EXPECT_EQ(session_->actionEditionAbbr(), std::optional<std::string>(keyOf("KJV"))) << "a hidden pinned edition unpins";
}

// The factory WEB carries a glossary note on "Spirit" in Genesis 1:2.
TEST_F(SearchResults, NoteMarkersInRowsOpenTheirNoteAndStayOutOfCopies) {
  open();
  // The edition is chosen before the search, so the hits themselves are WEB verses and their
  // markers stand in the first text column.
  session_->selectEdition(keyOf("WEB"));
  search(u"Spirit");
  const std::size_t row = rowOfKey(1001002);
  ASSERT_LT(row, state().visibleHits->size());
  const std::vector<ResultRowMarker> markers = panel().shownMarkers(row);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].note.label, "a");
  // Marker positions are in the coordinates of the rows area, the same that clickAt uses, so the
  // centre of a marker can be clicked without any conversion.
  EXPECT_GT(markers[0].x, kResultRowInset + kResultReferenceColumnWidth) << "in the text, not over the reference";
  const auto selectedBefore = selected();
  clickAt(markers[0].x + markers[0].width / 2, markers[0].y + markers[0].height / 2);
  ASSERT_NE(panel().notePopover(), nullptr) << "a click on the marker opens its note";
  EXPECT_NE(labelTextOf("note-popover-body").find("breath, and wind"), std::string::npos);
  EXPECT_EQ(selected(), selectedBefore) << "the marker took the click: the selection stays";
  // The same height as the marker but near the left edge, in the row and away from the marker.
  clickAt(20, markers[0].y + markers[0].height / 2);
  EXPECT_TRUE(pumpUntil([this] { return panel().notePopover() == nullptr; }, turn())) << "a click beside it closes it";

  // One pixel in from the corner must still hit the marker; the whole rectangle takes clicks, not
  // just its centre.
  clickAt(markers[0].x + 1, markers[0].y + 1);
  ASSERT_NE(panel().notePopover(), nullptr);
  // Five pixels is less than a row. Even so small a scroll would leave the popover pointing at the
  // wrong place, so it has to close.
  panel().list().jumpTo(panel().list().scrollOffset() + 5);
  settle();
  EXPECT_EQ(panel().notePopover(), nullptr) << "the list scrolled: the popover went";

  // The list has scrolled since the markers were measured; rowMiddle takes the new offset into
  // account, so the press still lands on the same row.
  pressRow(row);
  const std::string expected = expectedCopy({(*state().visibleHits)[row]}, "WEB");
  const std::string copied = copiedBy([this] { tap(GDK_KEY_c, GDK_CONTROL_MASK); }, expected);
  EXPECT_EQ(copied, expected);
  EXPECT_NE(copied.find("Spirit was hovering"), std::string::npos);
  // U+FFFC is Unicode's object replacement character and U+E000 the first private use character.
  // Neither belongs to the verse, so both must be missing from the copied text.
  EXPECT_EQ(copied.find("\uFFFC"), std::string::npos) << "no marker in the copy";
  EXPECT_EQ(copied.find("\uE000"), std::string::npos) << "no marker in the copy";
}

// The KJV hit for the verse has no notes, so a marker that appears after WEB is added must come
// from the second column's text and not from the hit.
TEST_F(SearchResults, AnotherEditionsColumnShowsItsOwnNoteMarkers) {
  open(1200, 700);
  search(u"void");
  const std::size_t row = rowOfKey(1001002);
  ASSERT_LT(row, state().visibleHits->size());
  EXPECT_TRUE(panel().shownMarkers(row).empty()) << "the KJV verse has no notes";
  session_->toggleDisplayedEdition(keyOf("WEB"));
  settle();
  const std::vector<ResultRowMarker> markers = panel().shownMarkers(row);
  ASSERT_EQ(markers.size(), 1u) << "the WEB column's verse carries its note";
  // The second column begins after the row's inset, the reference column and one full text column;
  // a marker left of that sum would lie in the KJV text.
  EXPECT_GT(markers[0].x, kResultRowInset + kResultReferenceColumnWidth + panel().columnWidth())
      << "in the second column";
  clickAt(markers[0].x + markers[0].width / 2, markers[0].y + markers[0].height / 2);
  ASSERT_NE(panel().notePopover(), nullptr);
  EXPECT_NE(labelTextOf("note-popover-body").find("breath, and wind"), std::string::npos);
}

TEST_F(SearchResults, ANarrowListHasNoHeaderAndTallerRows) {
  open(519, 700);
  search(u"loved");
  EXPECT_FALSE(panel().wide());
  EXPECT_FALSE(findByName(window_->content(), "search-results-header")->get_visible());
  int x = 0;
  int y = 0;
  // Gives the top of the rows area in the panel's coordinates: 0 when nothing is above it, the
  // header's height when the header is shown.
  ASSERT_TRUE(rows().translate_coordinates(panel(), 0, 0, x, y));
  EXPECT_EQ(y, 0) << "no band is left where the header was";
  EXPECT_EQ(rows().get_allocated_height(), panel().get_allocated_height());

  // From the wide layout down to the narrow one, the header's room goes too.
  window_->window().resize(900, 700);
  // Resizing a window is a request that takes effect later, so the test waits for the panel to
  // change its layout before it measures.
  ASSERT_TRUE(pumpUntil([this] { return panel().wide(); }, turn()));
  settle();
  ASSERT_TRUE(rows().translate_coordinates(panel(), 0, 0, x, y));
  EXPECT_EQ(y, kResultHeaderHeight);
  window_->window().resize(480, 700);
  ASSERT_TRUE(pumpUntil([this] { return !panel().wide(); }, turn()));
  settle();
  // The header was shown a moment ago. Hiding it must also give its height back to the rows, which
  // a list opened narrow from the start would not test.
  ASSERT_TRUE(rows().translate_coordinates(panel(), 0, 0, x, y));
  EXPECT_EQ(y, 0) << "no band is left where the header was";
}

// The side scroll bar shows only while the header and rows are wider than
// the list; the header and the rows scroll together.
TEST_F(SearchResults, TheSideScrollBarShowsOnlyWhenTheColumnsOverflow) {
  // parallel adds WEB beside the searched KJV; overflows is what the side scroll bar is expected
  // to show at that width.
  struct Case {
    const char* name;
    int width;
    bool parallel;
    bool overflows;
  };
  for (const Case& c : {Case{"one edition, wide", 1280, false, false}, Case{"one edition, narrow", 500, false, false},
                        Case{"two editions that fit", 1000, true, false},
                        Case{"two editions under 200 each", 600, true, true},
                        Case{"two editions, narrow", 400, true, true}}) {
    // Each case gets a new window, session and container, while the data folder and the event loop
    // are those of the whole test.
    open(c.width, 600);
    search(u"loved");
    if (c.parallel) session_->toggleDisplayedEdition(keyOf("WEB"));
    settle();
    EXPECT_EQ(hScrollShown(), c.overflows) << c.name;
    // The parts must add up to the panel's height: the rows, the scroll bar if it is shown and the
    // header if the layout is wide. A hidden part that still took room would make the sum too
    // small.
    EXPECT_EQ(rows().get_allocated_height() + (c.overflows ? hScrollHeight() : 0) +
                  (panel().wide() ? kResultHeaderHeight : 0),
              panel().get_allocated_height())
        << c.name << ": the rows take the rest of the height";
    if (c.overflows) {
      // The offset must be kept as set, which shows that the columns overflow by at least 20
      // pixels.
      panel().setColumnsOffset(20);
      settle();
      EXPECT_EQ(panel().columnsOffset(), 20) << c.name;
    }
    // Called by hand so that the next case starts without this window. The order in it matters:
    // the window with its view goes before the session and the container they read from. The
    // framework calls it once more at the end, when resetting the empty pointers does nothing.
    TearDown();
  }
}


// The pixels of a rectangle of a widget, drawn as the window shows them.
std::vector<std::uint32_t> pixelsOf(Gtk::Widget& widget, int x, int y, int width, int height) {
  // The whole window is drawn and the rectangle cut out of it, so backgrounds and clipping of the
  // parents are included as on screen. The rectangle must lie inside the window, since nothing
  // clips it here.
  Gtk::Widget* top = widget.get_toplevel();
  int tx = 0;
  int ty = 0;
  EXPECT_TRUE(widget.translate_coordinates(*top, x, y, tx, ty));
  auto surface =
      Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, top->get_allocated_width(), top->get_allocated_height());
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(top->gobj(), cr->cobj());
  // Cairo may hold back drawing; its surfaces have to be flushed before their memory is read
  // directly.
  surface->flush();
  // With the variable set, each call writes its picture to the same path, so the last one drawn
  // remains.
  if (const char* shot = std::getenv("LUMENAR_WIDGET_SHOT")) surface->write_to_png(shot);
  std::vector<std::uint32_t> pixels;
  for (int row = ty; row < ty + height; ++row) {
    // The stride counts bytes and may be more than four times the width, so the start of a line is
    // found in bytes and then read as 32-bit pixels.
    const auto* line = reinterpret_cast<const std::uint32_t*>(surface->get_data() + row * surface->get_stride());
    pixels.insert(pixels.end(), line + tx, line + tx + width);
  }
  return pixels;
}

// Gives the left edge of a widget in the coordinates of another. Both must be realized and in the
// same window, or the translation fails and the test with it.
int xIn(Gtk::Widget& widget, Gtk::Widget& within) {
  int x = 0;
  int y = 0;
  EXPECT_TRUE(widget.translate_coordinates(within, 0, 0, x, y));
  return x;
}

// Drops the opacity, so it fits colours that are opaque or already blended.
testing::Rgb rgbOf(Color color) { return {color.red(), color.green(), color.blue()}; }

// Three editions at the least wide width do not fit: a sideways wheel moves
// the edition cells and the middle of the header, while the references, the
// sort cell and the columns button stay where a person reads them.
TEST_F(SearchResults, TheReferenceColumnStaysWhileTheColumnsScrollSideways) {
  AppThemeStylesheet stylesheet;
  stylesheet.apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  // Has to come before open, which hands the catalog to the search backend; an edition added later
  // would not be among the editions searched.
  addKjvCopy("en.kjv2", "KJ2", "King James Copy");
  open(kSearchResultsWideMinWidth + 40, 700);
  search(u"loved");
  session_->toggleDisplayedEdition(keyOf("WEB"));
  session_->toggleDisplayedEdition("en.kjv2");
  settle();
  ASSERT_TRUE(panel().wide());
  ASSERT_GT(panel().cellsBand().maxOffset(), 0) << "three columns of 200 overflow";
  Gtk::Widget& header = find(*window_, "search-results-header");
  Gtk::Widget& sort = find(*window_, "search-results-sort");
  Gtk::Widget& firstColumn = find(*window_, "search-results-column-" + keyOf("KJV"));
  Gtk::Widget& button = find(*window_, "search-results-columns");
  // The positions and pixels are taken before any scrolling, as the reference for what stays and
  // what moves.
  const int sortX = xIn(sort, header);
  const int columnX = xIn(firstColumn, header);
  const int buttonX = xIn(button, header);
  // The strip starts 6 pixels above the row's middle and is 12 high, so it is centred on the row.
  const int rowY = static_cast<int>(rowMiddle(0)) - 6;
  // Stops 8 pixels short of the reference column's right edge, so that the moving cells beside it
  // cannot change the pixels compared.
  auto referencePixels = [&] { return pixelsOf(rows(), kResultRowInset, rowY, kResultReferenceColumnWidth - 8, 12); };
  auto cellPixels = [&] {
    return pixelsOf(rows(), static_cast<int>(panel().cellsBand().start), rowY, 120, 12);
  };
  const auto referenceBefore = referencePixels();
  const auto cellsBefore = cellPixels();

  testing::scrollAt(rows(), 300, rowMiddle(0), GDK_SCROLL_RIGHT);
  settle();
  const double offset = panel().columnsOffset();
  EXPECT_GT(offset, 0);
  EXPECT_EQ(xIn(sort, header), sortX) << "the sort cell stays";
  EXPECT_EQ(xIn(button, header), buttonX) << "the columns button stays";
  // The offset is cut to whole pixels, as widget positions are: a header at 200 with an offset of
  // 53.7 is expected at 147.
  EXPECT_EQ(xIn(firstColumn, header), columnX - static_cast<int>(offset)) << "the column headers move with the cells";
  EXPECT_EQ(referencePixels(), referenceBefore) << "the reference is drawn where it was";
  EXPECT_NE(cellPixels(), cellsBefore) << "the cells moved";
  EXPECT_EQ(labelTextOf("search-results-sort"), "Reference");

  // Shift turns the wheel sideways too; the end stops at the last column.
  for (int i = 0; i < 20; ++i) testing::scrollAt(rows(), 300, rowMiddle(0), GDK_SCROLL_DOWN, GDK_SHIFT_MASK);
  settle();
  // Twenty steps are meant to go past the end; the offset must stop exactly at the maximum and not
  // run beyond it.
  EXPECT_EQ(panel().columnsOffset(), panel().cellsBand().maxOffset());
  EXPECT_EQ(panel().list().scrollOffset(), 0) << "a sideways scroll leaves the rows where they were";
  EXPECT_EQ(referencePixels(), referenceBefore);

  // The wheel over the header's middle moves the cells with it.
  Gtk::Widget& secondColumn = find(*window_, "search-results-column-" + keyOf("WEB"));
  // The header cells sit in widgets of their own, so a wheel turned over them has to reach the
  // same offset that the rows use.
  testing::scrollAt(secondColumn, 10, 10, GDK_SCROLL_LEFT);
  settle();
  EXPECT_LT(panel().columnsOffset(), panel().cellsBand().maxOffset());
  EXPECT_EQ(xIn(firstColumn, header), columnX - static_cast<int>(panel().columnsOffset()));
}

// The header in the theme's colours, light and dark: the band and its
// cells in the highest container colour, lighter under the pointer, and
// the edition Copy and Read use in the secondary container once two are
// shown.
TEST_F(SearchResults, TheHeaderMarksTheActionEditionInTheThemesColours) {
  // Each theme is applied before the window is opened, and the window is torn down before the next
  // one, so no widget carries styles over from light to dark.
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
    AppThemeStylesheet stylesheet;
    const ThemeData theme = AppTheme::themeData(ThemeSpec{}, brightness);
    stylesheet.apply(theme);
    const ColorScheme& scheme = theme.colorScheme;
    open(1280, 700);
    search(u"loved");
    session_->toggleDisplayedEdition(keyOf("WEB"));
    settle();
    Gtk::Widget& marked = find(*window_, "search-results-column-" + keyOf("KJV"));
    Gtk::Widget& other = find(*window_, "search-results-column-" + keyOf("WEB"));
    // A point 3 pixels in from the corner shows the cell's fill and stays clear of its label. The
    // tolerance of 2 leaves room for rounding in the colour conversion.
    EXPECT_TRUE(near(testing::pixelOf(marked, 3, 3), rgbOf(scheme.secondaryContainer), 2));
    EXPECT_TRUE(near(testing::pixelOf(other, 3, 3), rgbOf(scheme.surfaceContainerHighest), 2));
    EXPECT_TRUE(near(testing::pixelOf(find(*window_, "search-results-header"), 2, 2),
                     rgbOf(scheme.surfaceContainerHighest), 2));
    EXPECT_EQ(marked.get_tooltip_text(), "Copy and Read use this Bible");
    Pointer pointer(*window_);
    pointer.moveToCentre(other);
    settle();
    // The hover colour is the text colour at 8 percent over the cell's fill. For one channel with
    // 0 over 230 that is 0.92 * 230, about 212.
    EXPECT_TRUE(near(testing::pixelOf(other, 3, 3),
                     rgbOf(alphaBlend(scheme.onSurface.withOpacity(0.08), scheme.surfaceContainerHighest)), 2))
        << "the hover fill";
    // Moving to another cell, not out of the window, also checks that the leave event of the first
    // cell clears its fill.
    pointer.moveToCentre(find(*window_, "search-results-sort"));
    settle();
    EXPECT_TRUE(near(testing::pixelOf(other, 3, 3), rgbOf(scheme.surfaceContainerHighest), 2)) << "left again";

    session_->toggleDisplayedEdition(keyOf("WEB"));
    settle();
    // Found again by name, so the check does not depend on the earlier widget outliving the change
    // of columns. KJV is still the action edition, as the tooltip says, but with one column there
    // is nothing to tell it apart from.
    Gtk::Widget& alone = find(*window_, "search-results-column-" + keyOf("KJV"));
    EXPECT_EQ(alone.get_tooltip_text(), "Copy and Read use this Bible");
    EXPECT_TRUE(near(testing::pixelOf(alone, 3, 3), rgbOf(scheme.surfaceContainerHighest), 2))
        << "one edition shown: not marked";
    TearDown();
  }
}

// Adding three editions is one opening of the picker: it stays open and
// checks each as it is added; Escape closes it.
TEST_F(SearchResults, TheColumnsPickerStaysOpenWhileEditionsAreChecked) {
  // Both copies are made before the window opens, so that the picker has KJV, WEB and two more to
  // offer.
  addKjvCopy("en.kjv2", "KJ2", "King James Copy");
  addKjvCopy("en.kjv3", "KJ3", "King James Third");
  open(1280, 700);
  search(u"loved");
  Pointer pointer(*window_);
  pointer.click(find(*window_, "search-results-columns"));
  settle();
  // Looked up at each use and null once the menu is closed, so "still open" is checked against the
  // current widgets and not against an old pointer.
  auto menu = [this] { return findByName(window_->content(), "desktop-popup-menu"); };
  auto checks = [&] { return menu() ? testing::findAllByName(*menu(), "desktop-menu-check").size() : 0u; };
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(checks(), 1u) << "the searched edition";
  std::size_t added = 0;
  for (const char* name : {"World English Bible", "King James Copy", "King James Third"}) {
    SCOPED_TRACE(name);
    // The search is limited to the menu, because the name of an edition may also stand elsewhere
    // in the window.
    const auto lines = testing::findLabels(*menu(), name);
    ASSERT_EQ(lines.size(), 1u);
    pointer.click(*lines.front());
    settle();
    ++added;
    ASSERT_NE(menu(), nullptr) << "still open";
    // The searched edition counts as one: after the first addition there are 2 checks, after the
    // third there are 4.
    EXPECT_EQ(checks(), 1 + added);
    EXPECT_EQ(state().displayed.abbrs.size(), 1 + added);
  }
  // The searched edition comes first and the others follow in the order they were checked.
  EXPECT_EQ(state().displayed.abbrs, (std::vector<std::string>{keyOf("KJV"), keyOf("WEB"), "en.kjv2", "en.kjv3"}));
  EXPECT_NE(findByName(window_->content(), "search-results-column-en.kjv3"), nullptr) << "the columns follow at once";

  pointer.click(*testing::findLabels(*menu(), "King James Copy").front());
  settle();
  EXPECT_EQ(checks(), 3u) << "unchecked in place";
  // Taking away the searched edition would leave the hits without their own column, so this click
  // must change nothing.
  pointer.click(*testing::findLabels(*menu(), "King James Version").front());
  settle();
  EXPECT_EQ(checks(), 3u) << "the searched edition cannot be unchecked";
  tap(GDK_KEY_Escape);
  EXPECT_TRUE(pumpUntil([&] { return menu() == nullptr; }, turn()));
  EXPECT_EQ(state().displayed.abbrs, (std::vector<std::string>{keyOf("KJV"), keyOf("WEB"), "en.kjv3"}));
}

// An edition added as a column comes into view: its usage notice shows
// while it is pending; removing the column closes it.
TEST_F(SearchResults, AddingAColumnShowsItsPendingUsageNotice) {
  // The extra line goes directly behind the name line of the copied file. It therefore brings its
  // own indent and its own line break, to keep the header well formed.
  addKjvCopy("en.kjvu", "KJU", "King James Restricted", "  usage_conditions: \"Quote at most 500 verses.\"\n");
  open(1280, 700);
  search(u"loved");
  Pointer pointer(*window_);
  pointer.click(find(*window_, "search-results-columns"));
  settle();
  Gtk::Widget* menu = findByName(window_->content(), "desktop-popup-menu");
  ASSERT_NE(menu, nullptr);
  pointer.click(*testing::findLabels(*menu, "King James Restricted").front());
  // The notice is opened some time after the click, so the test waits for its button instead of
  // looking once.
  ASSERT_TRUE(pumpUntil([this] { return !testing::findLabels(window_->content(), "Got it").empty(); }, turn()))
      << "the usage notice of the added edition";
  EXPECT_FALSE(testing::findLabels(window_->content(), "Don't show the usage conditions again for this Bible").empty());
  settle();  // the dialog counts as open once it has drawn its first frame

  // Goes through the view and not, as in other tests, through the session.
  view_->toggleDisplayedEdition("en.kjvu");
  EXPECT_TRUE(pumpUntil([this] { return testing::findLabels(window_->content(), "Got it").empty(); }, turn()))
      << "its column removed, the dialog closes";
}

// A pen, a touchpad tap or a finger selects the row it lands on and starts
// no drag: moving on with the button held selects nothing more. A mouse
// drags.
TEST_F(SearchResults, OnlyAMousePressStartsADragSelection) {
  open();
  search(u"loved");
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* mouse = gdk_seat_get_pointer(seat);
  // Each round starts with a plain press on row 2, which reduces the selection to that row, so one
  // device leaves nothing behind for the next.
  for (GdkInputSource source : {GDK_SOURCE_PEN, GDK_SOURCE_TOUCHPAD, GDK_SOURCE_TOUCHSCREEN, GDK_SOURCE_MOUSE}) {
    SCOPED_TRACE(source);
    // Builds a second device of the same class as the seat's pointer, so it belongs to the same
    // display backend. The input source is what tells a pen, a touchpad, a touchscreen and a mouse
    // apart.
    GdkDevice* device = GDK_DEVICE(g_object_new(G_OBJECT_TYPE(mouse), "display", display, "seat", seat, "name",
                                                "test device", "type", GDK_DEVICE_TYPE_SLAVE, "input-source", source,
                                                "input-mode", GDK_MODE_SCREEN, "has-cursor", FALSE, nullptr));
    sendButton(2, GDK_BUTTON_PRESS, 1, 0, 0, device);
    settle();
    EXPECT_EQ(selected(), keysAt({2}));
    EXPECT_TRUE(rows().has_focus());
    // This move names no source device, so what decides between dragging and not dragging is the
    // press that came before it.
    moveOverRow(5, GDK_BUTTON1_MASK);
    EXPECT_EQ(selected(), source == GDK_SOURCE_MOUSE ? keysAt({2, 3, 4, 5}) : keysAt({2}));
    sendButton(5, GDK_BUTTON_RELEASE, 1, 0, GDK_BUTTON1_MASK, device);
    settle();
    // The events that held the device have been freed by now; this drops the reference that
    // g_object_new gave to the test.
    g_object_unref(device);
  }
}

// The edition shown in a column, and pinned for Copy and Read, is
// uninstalled from the modules page while the tab shows it: the column goes,
// copying goes through the searched edition and "Read" opens it there.
TEST_F(SearchResults, UninstallingAShownEditionLeavesCopyAndReadWorking) {
  addKjvCopy("en.kjv2", "KJ2", "King James Copy");
  // The live catalog is needed here: with the fixed one the provider would keep returning the
  // removed edition and nothing would react.
  open(1280, 700, 1, /*liveCatalog=*/true);
  search(u"loved");
  session_->toggleDisplayedEdition("en.kjv2");
  settle();
  Pointer pointer(*window_);
  // Pins the added edition, so that its removal has to undo two things, the column and the pin.
  pointer.click(find(*window_, "search-results-column-en.kjv2"));
  settle();
  ASSERT_EQ(session_->actionEditionAbbr(), std::optional<std::string>("en.kjv2"));

  std::optional<TaskResult<void>> removed;
  container_->notifier(moduleManagerProvider).uninstall("bible:en.kjv2").onSettled([&](TaskResult<void> r) {
    removed = std::move(r);
  });
  ASSERT_TRUE(pumpUntil([&] { return removed.has_value(); }, turn()));
  // get() throws if the removal failed, so the cause is reported here and not as a missing change
  // further down.
  ASSERT_NO_THROW(removed->get());
  ASSERT_FALSE(folder_.exists("bibles/bible.en.kjv2.ormax"));
  ASSERT_TRUE(pumpUntil(
      [this] {
        const AsyncValue<BibleCatalog> catalog = container_->read(bibleCatalogProvider);
        // The reload may still carry the old value while it runs, so the test asks for a finished
        // load and for a value without the edition.
        return !catalog.isLoading() && catalog.hasValue() && catalog.value().byAbbr("en.kjv2") == nullptr;
      },
      turn()));
  settle();
  EXPECT_EQ(state().displayed.abbrs, (std::vector<std::string>{keyOf("KJV")}));
  EXPECT_EQ(state().pinnedActionEditionAbbr, std::nullopt);
  EXPECT_EQ(findByName(window_->content(), "search-results-column-en.kjv2"), nullptr);

  pressRow(3);
  // Built with the KJV's profile and book names, since the copy must have gone back to the
  // searched edition.
  const std::string expected = expectedCopy({(*state().visibleHits)[3]});
  EXPECT_EQ(copiedBy([this] { tap(GDK_KEY_c, GDK_CONTROL_MASK); }, expected), expected);
  EXPECT_NE(findByName(window_->content(), "copy-chord-success-toast"), nullptr) << "the copy says it was made";

  // A copy of the hit, so the later checks do not depend on the search state staying as it is.
  const SearchHit hit = (*state().visibleHits)[3];
  pressRow(3, 3);
  const std::string read = "Read " + catalog_.readableCanonFor(keyOf("KJV")).labelFor(ReaderLocation{hit.book, hit.chapter, std::nullopt});
  ASSERT_TRUE(pumpUntil([&] { return testing::findLabels(window_->content(), read).size() == 1; }, turn()));
  pointer.click(*testing::findLabels(window_->content(), read).front());
  settle();
  const WorkspaceTabsState tabs = container_->read(workspaceTabsProvider);
  ASSERT_EQ(tabs.tabOrder.size(), 2u);
  EXPECT_EQ(container_->read(readerUiEditionAbbrProvider(tabs.activeTabId)), std::optional<std::string>(keyOf("KJV")));
  EXPECT_EQ(container_->read(readerLocationProvider(tabs.activeTabId)),
            (std::optional<ReaderLocation>(ReaderLocation{hit.book, hit.chapter, hit.verseStart})));
}

// With the searched edition itself uninstalled, a copy still names the
// hits' books (through the built-in table) instead of failing unseen.
TEST_F(SearchResults, UninstallingTheSearchedEditionStillCopies) {
  // The search backend keeps the editions it was given in open, so the hits stay on screen
  // although their edition leaves the catalog.
  open(1280, 700, 1, /*liveCatalog=*/true);
  session_->selectEdition(keyOf("WEB"));
  search(u"loved");
  pressRow(0);
  std::optional<TaskResult<void>> removed;
  container_->notifier(moduleManagerProvider).uninstall("bible:" + keyOf("WEB")).onSettled([&](TaskResult<void> r) {
    removed = std::move(r);
  });
  ASSERT_TRUE(pumpUntil([&] { return removed.has_value(); }, turn()));
  ASSERT_NO_THROW(removed->get());
  ASSERT_TRUE(pumpUntil(
      [this] {
        const AsyncValue<BibleCatalog> catalog = container_->read(bibleCatalogProvider);
        return !catalog.isLoading() && catalog.hasValue() && catalog.value().byAbbr(keyOf("WEB")) == nullptr;
      },
      turn()));
  settle();
  Gtk::Clipboard::get_for_display(window_->window().get_display(), GDK_SELECTION_CLIPBOARD)->set_text("before");
  const SearchHit& first = state().visibleHits->front();
  // Book name and chapter from the built-in table, such as "Genesis 24" for a hit in chapter 24 of
  // Genesis. The exact text of the copy is not compared, just that it names the place.
  const std::string named = defaultBookByUid(first.book)->name + " " + std::to_string(first.chapter);
  // Other test processes on the display may take the clipboard meanwhile:
  // the copy is made again, up to three times, until it is this one's.
  std::string copied;
  // copiedBy compares whole texts, so the retry is written out here with a search for the name.
  // The copied text starts out empty, which makes the first round run.
  for (int attempt = 0; attempt < 3 && copied.find(named) == std::string::npos; ++attempt) {
    tap(GDK_KEY_c, GDK_CONTROL_MASK);
    copied = clipboardText();
  }
  EXPECT_NE(copied.find(named), std::string::npos) << copied;
  EXPECT_NE(findByName(window_->content(), "copy-chord-success-toast"), nullptr);
}

}  // namespace
}  // namespace lumenar
