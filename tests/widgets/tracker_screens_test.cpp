// The tracker tab in a real window over a fixture trackers folder: the list,
// the books and chapters levels, the whole-book button, the edit dialog and
// what a failed write or an unreadable file shows, driven with real pointer
// and key events.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/container.h"
#include "core/tracker/tracker_book_sections.h"
#include "core/tracker/tracker_colors.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/screens/tracker_placeholder_screen.h"
#include "features/tracker/screens/tracker_tab_view.h"
#include "support/temp_folder.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using testing::find;

// A widget's box in the coordinates of `in`, a container's border included.
Gtk::Allocation boxIn(Gtk::Widget& widget, Gtk::Widget& in) {
  int x = 0;
  int y = 0;
  // Both widgets must be realized in the same window for this to give the position of the one
  // inside the other.
  widget.translate_coordinates(in, 0, 0, x, y);
  const auto* container = dynamic_cast<Gtk::Container*>(&widget);
  const int border = container ? static_cast<int>(container->get_border_width()) : 0;
  // GTK leaves a container's border out of its allocation, so it is added back on both sides. With
  // a border of 4, a box at x = 20 and 100 wide becomes one at 16 and 108 wide.
  return {x - border, y - border, widget.get_allocated_width() + 2 * border,
          widget.get_allocated_height() + 2 * border};
}

// The cells of one wrapping row, line by line (by their top), left to right,
// in the row's coordinates; each line must leave as much room on its left as
// on its right (a pixel apart at most) and hold its cells 8 pixels apart.
std::vector<int> expectCentredLines(const std::vector<Gtk::Widget*>& cells, const std::string& what) {
  // The cells must not be empty and must share one parent, since the first cell's parent serves as
  // the row for all of them.
  Gtk::Widget& row = *cells.front()->get_parent();
  // Cells with the same top make one line. The map is ordered by that top, so the counts come out
  // from the upper line to the lower.
  std::map<int, std::vector<Gtk::Allocation>> lines;
  for (Gtk::Widget* cell : cells) {
    const Gtk::Allocation box = boxIn(*cell, row);
    lines[box.get_y()].push_back(box);
  }
  std::vector<int> counts;
  for (auto& [top, line] : lines) {
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.get_x() < b.get_x(); });
    const int left = line.front().get_x();
    const int right = row.get_allocated_width() - (line.back().get_x() + line.back().get_width());
    // For example, 14 cells of 40 with 13 gaps of 8 take 664 pixels; in a row of 688 that leaves
    // 24, so 12 on each side. An odd remainder cannot be halved evenly, hence the one pixel
    // allowed.
    EXPECT_LE(std::abs(left - right), 1) << what << ", line at " << top << ": " << left << " left, " << right
                                         << " right";
    // A line too wide for its row could stick out equally on both sides and still pass the check
    // above.
    EXPECT_GE(left, 0) << what;
    for (std::size_t i = 1; i < line.size(); ++i) {
      EXPECT_EQ(line[i].get_x(), line[i - 1].get_x() + line[i - 1].get_width() + 8) << what << ", line at " << top;
    }
    counts.push_back(static_cast<int>(line.size()));
  }
  return counts;
}

// Builds a small tracker document. The extra text goes in unchanged under the tracker key, so each
// of its lines needs an indent of two spaces or more and its own line end. Names are not escaped,
// so a quote in one would break the document.
std::string document(const std::string& guid, const std::string& name, const std::string& extra = "") {
  return "---\normax:\n  type: tracker\n  version: 1.0\ntracker:\n  GUIDTracker: \"" + guid + "\"\n  Name: \"" + name +
         "\"\n" + extra + "---\n";
}

// Opens the tracker screens over real files in a temporary folder. A test writes its trackers
// first and then calls open(), which makes a container, a tab on it and a window around the tab.
// Work posted to the manual loop runs when turn() drains it, so a click needs settle() before the
// view is read, and a file write needs settleUntil(). Results are checked both in the widgets and
// in the files read back.
class TrackerScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Once GTK is up: made before, it would find no screen to style.
    stylesheet_.emplace();
  }
  void TearDown() override {
    // The widgets were built on a reference to the container, so the window that holds them goes
    // first. start() keeps the same order.
    shown_.reset();
    container_.reset();
  }

  // The tab over the fixture folder, in a window with room for dialogs.
  TrackerTabView& open(const std::string& settingsJson = "{}", Brightness brightness = Brightness::light,
                       int width = 1100) {
    start(settingsJson, brightness);
    // start() makes the first tab a tracker tab, so its id fits the view built here. navigation()
    // and title() look up the same id.
    tabId_ = container_->read(workspaceTabsProvider).tabsById.front().id;
    auto* tab = Gtk::make_managed<TrackerTabView>(*container_, tabId_);
    show(*tab, width);
    // The reference is good until the next open() or start(), which takes the window down.
    return *tab;
  }

  // A new container over the fixture folder; what an earlier one showed goes first.
  void start(const std::string& settingsJson = "{}", Brightness brightness = Brightness::light) {
    shown_.reset();
    container_.reset();
    stylesheet_->apply(AppTheme::themeData(ThemeSpec{}, brightness));
    // Written before the store opens it, and written anew at each start. The tracker files are
    // left alone, so a second start finds what the first one stored.
    folder_.write("conf/settings.json", settingsJson);
    std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{overrideWith(prefsStoreProvider, store),
                                     overrideWith(workspaceFirstTabKindProvider, WorkspaceTabKind::tracker),
                                     overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path()))});
  }

  void show(Gtk::Widget& page, int width = 1100) {
    // The page sits in a layer stack, as dialogs are laid over it within the same window.
    auto* stack = Gtk::make_managed<LayerStack>(page);
    shown_ = std::make_unique<testing::TestWindow>(*stack, width, 860);
    shown_->show(turn());
    shown_->activate();
    settle();
  }

  // The window at that width, laid out again; 1 asks for its least width.
  void resize(int width) {
    // GTK does not make a window smaller than its content's least size, so a width of 1 ends at
    // that size.
    shown_->window().resize(width, 860);
    settle();
  }

  void settle() {
    // Several rounds, because a frame or a drained task can bring on further work that needs
    // another layout. Nothing is waited for here; when a result may take longer, use
    // settleUntil().
    for (int i = 0; i < 3; ++i) {
      testing::pumpPending(turn());
      shown_->nextFrame(turn());
    }
  }
  bool settleUntil(const std::function<bool()>& done) { return testing::pumpUntil(done, turn()); }
  void click(Gtk::Widget& widget) {
    testing::Pointer(*shown_).click(widget);
    settle();
  }
  void click(const std::string& name) { click(find(*shown_, name)); }
  Gtk::Widget& widget(const std::string& name) { return find(shown_->content(), name); }
  std::string text(const std::string& name) { return find<Gtk::Label>(*shown_, name).get_text(); }
  TrackerNavigationState navigation() { return container_->read(trackerNavigationProvider(tabId_)); }
  std::string title() {
    for (const auto& tab : container_->read(workspaceTabsProvider).tabsById) {
      // A tab without a title and a tab that is gone both give an empty string.
      if (tab.id == tabId_) return tab.title.value_or("");
    }
    return "";
  }
  std::string file(const std::string& name) { return folder_.read("trackers/" + name); }

  std::function<void()> turn() {
    return [this] { loop_.drain(); };
  }

  // The window as drawn, written to $LUMENAR_TRACKER_SHOTS/<name>.png when set.
  void shot(const std::string& name) {
    const char* folder = std::getenv("LUMENAR_TRACKER_SHOTS");
    // In an ordinary run the variable is not set and no picture is made. When it is set, its
    // folder must already exist, since writing a PNG creates none.
    if (!folder) return;
    Gtk::Widget* toplevel = shown_->content().get_toplevel();
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, toplevel->get_allocated_width(),
                                               toplevel->get_allocated_height());
    auto cr = Cairo::Context::create(surface);
    // Draws the whole top-level window into the image, so a dialog layer over the page is in the
    // picture too.
    gtk_widget_draw(toplevel->gobj(), cr->cobj());
    surface->write_to_png(std::string(folder) + "/" + name + ".png");
  }

  // Empty until SetUp has GTK running. It lasts through the test, and start() applies a new theme
  // to it each time.
  std::optional<AppThemeStylesheet> stylesheet_;
  TempFolder folder_;
  // Declared before the container, so that the loop outlasts it.
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
  std::unique_ptr<testing::TestWindow> shown_;
  int tabId_ = 0;
};

TEST_F(TrackerScreensTest, TheListShowsEachTrackerAndNamesAnUnreadableFile) {
  folder_.write("trackers/tracker.a.ormax",
                document("aaaaaaaaaaaa", "Alpha", "  TargetDate: 2026-03-09\n  TargetStart: 2025-03-09\n"));
  folder_.write("trackers/tracker.b.ormax", document("bbbbbbbbbbbb", "Beta"));
  // The read status holds nan where a number belongs. This must cost only the one file, and the
  // other two still load.
  folder_.write("trackers/tracker.bad.ormax", document("badbadbadbad", "Bad", "  readstatus:\n    1: \"1;nan\"\n"));
  TrackerTabView& tab = open();
  // The unreadable file has a row as well, which makes three.
  ASSERT_TRUE(settleUntil([&] { return tab.listView().rows().get_children().size() == 3; }));
  EXPECT_EQ(title(), "Tracker");
  std::vector<std::string> texts;
  for (Gtk::Widget* row : tab.listView().rows().get_children()) {
    for (Gtk::Widget* each : testing::allWidgets(*row)) {
      if (auto* label = dynamic_cast<Gtk::Label*>(each)) texts.push_back(label->get_text());
    }
  }
  // Beta has no target date, and its goal line holds a single space instead of being left out. The
  // unreadable file comes last, under its file name, since its tracker name could not be had.
  EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "Goal: 2026-03-09", "Beta", " ",
                                             "Unreadable tracker: tracker.bad.ormax\nFormatException: Invalid double: nan"}));
}

TEST_F(TrackerScreensTest, AnEmptyFolderShowsTheInvitation) {
  open("{\"ui.locale\": \"fr\"}");
  EXPECT_TRUE(widget("tracker-list-empty").is_visible());
  EXPECT_EQ(text("tracker-list-empty"), "Aucun suivi de lecture. Utilisez + pour en créer un.");
  // The tab's title follows the interface language too, not only the text in the page.
  EXPECT_EQ(title(), "Suivi");
}

TEST_F(TrackerScreensTest, TappingAChapterWritesItAndTheHeaderFollows) {
  folder_.write("trackers/tracker.a.ormax", document("aaaaaaaaaaaa", "Alpha"));
  TrackerTabView& tab = open();
  click("tracker-row-0");
  EXPECT_EQ(navigation().level, TrackerViewLevel::books);
  EXPECT_EQ(title(), "Alpha");
  EXPECT_EQ(tab.booksView().gauge().percentLabel().get_text(), "0%");
  click("tracker-book-1");
  ASSERT_EQ(navigation().level, TrackerViewLevel::chapters);
  ASSERT_EQ(tab.chaptersView().cellCount(), 50u);
  EXPECT_EQ(tab.chaptersView().banner().subtitle().get_text(), "Chapters: 0 / 50");
  click("tracker-chapter-1");
  // The write finishes some time after the click, so the test waits for the file itself and then
  // lets the view catch up.
  ASSERT_TRUE(settleUntil([&] { return file("tracker.a.ormax").find("readstatus") != std::string::npos; }));
  settle();
  // The key is the book's number and the text lists its read chapters, so chapter 1 of Genesis
  // gives 1: "1".
  EXPECT_NE(file("tracker.a.ormax").find("readstatus:\n    1: \"1\"\n"), std::string::npos) << file("tracker.a.ormax");
  EXPECT_EQ(tab.chaptersView().banner().title().get_text(), "Genesis");
  EXPECT_EQ(tab.chaptersView().banner().subtitle().get_text(), "Chapters: 1 / 50");
  EXPECT_EQ(tab.chaptersView().wholeBookButton().get_label(), "Mark as read");
  // Chapter 2 is still unread and serves as the comparison, so the test depends on no particular
  // colour.
  EXPECT_NE(tab.chaptersView().cell(1).background(), tab.chaptersView().cell(2).background());
  // Tapped again, the chapter is unread.
  click("tracker-chapter-1");
  // When the last read chapter goes, the whole readstatus entry leaves the file and no empty one
  // stays behind.
  ASSERT_TRUE(settleUntil([&] { return file("tracker.a.ormax").find("readstatus") == std::string::npos; }));
}

TEST_F(TrackerScreensTest, BackToTheBooksKeepsTheirScrollOffset) {
  folder_.write("trackers/tracker.a.ormax", document("aaaaaaaaaaaa", "Alpha"));
  TrackerTabView& tab = open();
  click("tracker-row-0");
  auto adjustment = tab.booksView().scroller().get_vadjustment();
  // An adjustment's value ends at the upper bound less one page, so this is the lowest place the
  // view can scroll to.
  const double bottom = adjustment->get_upper() - adjustment->get_page_size();
  // Without enough to scroll, an offset lost on the way back could not be told from one that was
  // kept.
  ASSERT_GT(bottom, 300);
  adjustment->set_value(bottom);
  settle();
  // The offset is kept by tab id in the container, outside the view.
  EXPECT_EQ(container_->read(trackerBooksScrollOffsetProvider(tabId_)), bottom);
  click("tracker-book-66");
  EXPECT_EQ(navigation().selectedBookUid, 66);
  click("tracker-back");
  EXPECT_EQ(navigation().level, TrackerViewLevel::books);
  EXPECT_FALSE(navigation().selectedBookUid.has_value());
  // Coming back from a chapter keeps the place, while leaving for the list and opening the tracker
  // again, below, starts at 0.
  EXPECT_EQ(adjustment->get_value(), bottom);
  // Back to the list and in again starts at the top.
  click("tracker-back");
  EXPECT_EQ(navigation().level, TrackerViewLevel::list);
  EXPECT_EQ(title(), "Tracker");
  click("tracker-row-0");
  EXPECT_EQ(adjustment->get_value(), 0);
}

TEST_F(TrackerScreensTest, TheWholeBookButtonReadsAndClearsTheBook) {
  folder_.write("trackers/tracker.a.ormax", document("aaaaaaaaaaaa", "Alpha", "  readstatus:\n    2: 1;2.005\n"));
  TrackerTabView& tab = open();
  click("tracker-row-0");
  click("tracker-book-2");  // Exodus: chapter 1 and five verses of chapter 2 read
  Gtk::Button& whole = tab.chaptersView().wholeBookButton();
  // A book that is only partly read still offers to mark it as read.
  EXPECT_EQ(whole.get_label(), "Mark as read");
  click(whole);
  // Marking the book replaces the partial entry 2.005 with a plain 2 and lists all 40 chapters of
  // Exodus.
  ASSERT_TRUE(settleUntil([&] { return file("tracker.a.ormax").find("2: \"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30;31;32;33;34;35;36;37;38;39;40\"\n") != std::string::npos; }));
  settle();
  EXPECT_EQ(whole.get_label(), "Mark as unread");
  click(whole);
  ASSERT_TRUE(settleUntil([&] { return file("tracker.a.ormax").find("readstatus") == std::string::npos; }));
  settle();
  EXPECT_EQ(whole.get_label(), "Mark as read");
}

TEST_F(TrackerScreensTest, AFailedTapIsShownAndTheFileStaysAsItWas) {
  folder_.write("trackers/tracker.a.ormax", document("aaaaaaaaaaaa", "Alpha"));
  TrackerTabView& tab = open();
  click("tracker-row-0");
  click("tracker-book-1");
  const std::string before = file("tracker.a.ormax");
  // A folder where the temporary file would go makes the write fail.
  fs::create_directories(folder_.path("trackers/tracker.a.ormax.blocked"));
  // The tracker's file is moved aside and a folder takes its name, so saving under that name must
  // fail. The moved copy shows later that the old content was not touched.
  fs::rename(folder_.path("trackers/tracker.a.ormax"), folder_.path("trackers/moved"));
  fs::create_directories(folder_.path("trackers/tracker.a.ormax"));
  click("tracker-chapter-1");
  ASSERT_TRUE(settleUntil([&] { return tab.chaptersView().failure().is_visible(); }));
  EXPECT_EQ(tab.chaptersView().failure().get_text(),
            "Could not save the tracker “Alpha”. The system reported: Is a directory.");
  // This removes a folder only when it is empty, and throws if the failed save left something
  // inside.
  fs::remove(folder_.path("trackers/tracker.a.ormax"));
  EXPECT_EQ(folder_.read("trackers/moved"), before);
}

TEST_F(TrackerScreensTest, ABlankNameIsRefusedInTheInterfaceLanguage) {
  for (const auto& [settings, message] :
       std::vector<std::pair<std::string, std::string>>{{"{}", "Please enter a name for this tracker."},
                                                        {"{\"ui.locale\": \"fr\"}", "Veuillez donner un nom à ce suivi."}}) {
    // Each language starts with a new container and window, so the dialog and message of the first
    // do not reach the second.
    open(settings);
    click("tracker-add");
    // Nothing is clicked first, so the dialog must open with the focus in the name field.
    testing::Keyboard(*shown_).type("   ");
    click("tracker-save");
    ASSERT_TRUE(settleUntil([&] { return find<Gtk::Label>(*shown_, "tracker-error").is_visible(); })) << settings;
    EXPECT_EQ(text("tracker-error"), message);
    // After the refusal the button works again, so the person can correct the name and save.
    EXPECT_TRUE(find<Gtk::Button>(*shown_, "tracker-save").get_sensitive());
    // Either the folder was never made or it holds nothing. Both mean that no tracker was written.
    EXPECT_FALSE(fs::exists(folder_.path("trackers")) && !fs::is_empty(folder_.path("trackers")));
  }
}

TEST_F(TrackerScreensTest, AColourAndDatesChosenInTheDialogAreStored) {
  TrackerTabView& tab = open();
  click("tracker-add");
  testing::Keyboard(*shown_).type("Plan");
  click("tracker-swatch-3");
  click("tracker-goal");
  click("tracker-target-date");
  auto& calendar = find<Gtk::Calendar>(*shown_, "tracker-calendar");
  // Gtk::Calendar counts months from 0, so 5 is June and the stored date must read 2031-06-15.
  calendar.select_month(5, 2031);
  calendar.select_day(15);
  click("tracker-date-ok");
  click("tracker-save");
  ASSERT_TRUE(settleUntil([&] { return tab.listView().rows().get_children().size() == 1; }));
  const auto trackers = container_->read(trackersProvider).value();
  ASSERT_EQ(trackers.size(), 1u);
  EXPECT_EQ(trackers[0].name, "Plan");
  // The number in the swatch's name is its index in the list of preset colours.
  EXPECT_EQ(trackers[0].colorRef, trackerPresetColorRefs[3]);
  ASSERT_TRUE(trackers[0].targetDate.has_value());
  EXPECT_EQ(formatTrackerDate(*trackers[0].targetDate), "2031-06-15");
  // The test did not choose the file's name, so it takes it from the stored tracker's path.
  const std::string stored = folder_.read("trackers/" + fs::path(*trackers[0].filePath).filename().string());
  EXPECT_NE(stored.find("TargetDate: \"2031-06-15\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("Color: " + std::to_string(trackerPresetColorRefs[3])), std::string::npos) << stored;
}

TEST_F(TrackerScreensTest, DatesAtTheCalendarsEndsOpenEveryLevel) {
  // The years 1 and 9999 give the longest span used here. Each level has to open with these dates
  // and still count the two read chapters.
  folder_.write("trackers/tracker.e.ormax",
                document("endsendsends", "Ends",
                         "  TargetMode: 2\n  CreatedDate: 0001-01-01\n  TargetStart: 0001-01-01\n"
                         "  TargetDate: 9999-12-31\n  StatReadDate: 9999-12-31\n  readstatus:\n    1: 1;2\n"));
  TrackerTabView& tab = open();
  click("tracker-row-0");
  EXPECT_TRUE(tab.booksView().goalLine().is_visible());
  click("tracker-book-1");
  EXPECT_EQ(tab.chaptersView().banner().subtitle().get_text(), "Chapters: 2 / 50");
}

TEST_F(TrackerScreensTest, EveryLevelDrawsInBothBrightnessesAndTwoColours) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    // Two brightnesses and two colours make four rounds. The name built from them keeps the
    // pictures apart.
    for (const std::int64_t colorRef : {trackerPresetColorRefs[0], trackerPresetColorRefs[2]}) {
      const std::string name = std::string(brightness == Brightness::light ? "light" : "dark") + "-" +
                               std::to_string(colorRef);
      // Clears the trackers of the round before, so that the list has exactly the two written
      // here.
      fs::remove_all(folder_.path("trackers"));
      folder_.write("trackers/tracker.a.ormax",
                    document("aaaaaaaaaaaa", "Whole Bible in a year",
                             "  Color: " + std::to_string(colorRef) +
                                 "\n  TargetStart: 2024-01-01\n  TargetDate: 2030-12-31\n  readstatus:\n"
                                 "    1: 1;2;3;4;5;6;7;8;9;10;11;12.005\n    2: 1;2;3\n    19: 1;2;3;4;5\n"
                                 "    40: 1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28\n"));
      folder_.write("trackers/tracker.b.ormax", document("bbbbbbbbbbbb", "Gospels"));
      TrackerTabView& tab = open("{}", brightness);
      shot("list-" + name);
      // The second row is the Bible tracker although its file comes first by name, since Gospels
      // stands before it in the list. The check that follows holds only for a tracker with
      // something read.
      click("tracker-row-1");
      ASSERT_GT(tab.booksView().gauge().painter().fraction(), 0.0) << name;
      // Book 1 is partly read and book 3 not at all, so their chips must differ.
      EXPECT_NE(tab.booksView().chip(1).background(), tab.booksView().chip(3).background()) << name;
      shot("books-" + name);
      click("tracker-book-1");
      shot("chapters-" + name);
      // The edit button is used from the books level, so the test leaves the chapters first.
      click("tracker-back");
      click("tracker-edit");
      ASSERT_TRUE(settleUntil([&] { return testing::findByName(shown_->content(), "tracker-edit-dialog"); }));
      settle();
      shot("dialog-" + name);
    }
  }
}

// The books and the chapters level are 720 pixels wide and centred in a wide
// window, and narrow with a narrow one instead of holding it at 720.
TEST_F(TrackerScreensTest, TheDetailBodyIsAtMost720WideCentredAndNarrowsWithTheWindow) {
  folder_.write("trackers/tracker.a.ormax", document("aaaaaaaaaaaa", "Alpha"));
  TrackerTabView& tab = open("{}", Brightness::light, 1280);
  click("tracker-row-0");
  for (const char* level : {"tracker-books-body", "tracker-chapters-body"}) {
    if (std::string(level) == "tracker-chapters-body") click("tracker-book-1");
    // The first pass leaves the window at its least width, so the second has to widen it again
    // before measuring.
    resize(1280);
    Gtk::Widget& body = widget(level);
    Gtk::Widget& column = *body.get_parent();
    const Gtk::Allocation wide = boxIn(body, column);
    EXPECT_EQ(wide.get_width(), 720) << level;
    EXPECT_EQ(column.get_allocated_width(), 1280) << level;
    // At 1280 the body leaves 560 pixels, 280 on each side. One pixel of difference is allowed for
    // rounding.
    EXPECT_LE(std::abs(wide.get_x() - (column.get_allocated_width() - wide.get_x() - 720)), 1) << level;
    int minimum = 0;
    int natural = 0;
    // A body with a fixed width of 720 would show up here, as the tab's least width could then not
    // be below it.
    tab.get_preferred_width(minimum, natural);
    EXPECT_LT(minimum, 720) << level;
    resize(1);
    const int least = shown_->window().get_allocated_width();
    EXPECT_LT(least, 720) << level;
    EXPECT_EQ(least, minimum) << level << ": the window's least width is the tab's";
    const Gtk::Allocation narrow = boxIn(body, column);
    // Once the column is narrower than 720, centring leaves nothing at the sides, so the body
    // starts at 0 and takes the full width.
    EXPECT_EQ(narrow.get_x(), 0) << level;
    EXPECT_EQ(narrow.get_width(), least) << level << ": the body fills the narrow window";
  }
}

// Book chips and chapter cells stand in centred lines, which wrap onto more
// lines in a narrower window.
TEST_F(TrackerScreensTest, ChipsAndCellsWrapInCentredRows) {
  folder_.write("trackers/tracker.a.ormax", document("aaaaaaaaaaaa", "Alpha"));
  TrackerTabView& tab = open("{}", Brightness::light, 1280);
  click("tracker-row-0");
  // Measures the sections in their listed order, so index 1 in both results is the second section,
  // the historical books. The chips are measured again at each call, after the window has changed
  // its width.
  const auto sectionLines = [&](const std::string& at) {
    std::vector<std::vector<int>> counts;
    for (const TrackerBookSection& section : trackerBookSections) {
      std::vector<Gtk::Widget*> chips;
      for (std::int64_t uid : section.bookUids()) chips.push_back(&tab.booksView().chip(uid));
      counts.push_back(expectCentredLines(chips, at + ", section of book " + std::to_string(section.firstUid)));
    }
    return counts;
  };
  const std::vector<std::vector<int>> wide = sectionLines("1280");
  // The twelve historical books: eight on the first line at 720.
  EXPECT_EQ(wide[1], (std::vector<int>{8, 4}));
  resize(560);
  const std::vector<std::vector<int>> narrow = sectionLines("560");
  EXPECT_GT(narrow[1].size(), wide[1].size()) << "the historical books wrap onto more lines";

  click("tracker-book-1");
  const auto cellLines = [&](const std::string& at) {
    std::vector<Gtk::Widget*> cells;
    for (std::int64_t chapter = 1; chapter <= 50; ++chapter) cells.push_back(&tab.chaptersView().cell(chapter));
    return expectCentredLines(cells, at + ", Genesis");
  };
  // The window is still 560 wide from the chips above, so the narrow count is taken before
  // widening it again.
  const std::vector<int> cellsNarrow = cellLines("560");
  resize(1280);
  // 688 pixels inside the body's padding hold 14 cells of 40 with 8 between.
  EXPECT_EQ(cellLines("1280"), (std::vector<int>{14, 14, 14, 8}));
  // With the same 32 pixels of padding, 560 leaves 528, which holds 11 cells (520 pixels), so
  // fifty need five lines.
  EXPECT_GT(cellsNarrow.size(), 4u);
}

// The page of the tracker route: its title, the files the catalog skipped
// under it, and its note, each in the interface language as it changes.
TEST_F(TrackerScreensTest, ThePlaceholderPageShowsSkippedFilesAndFollowsTheLanguage) {
  // The broken file lies among the bibles, not the trackers, as the banner reports what the
  // catalog could not load.
  folder_.write("bibles/bible.broken.ormax", "not a document");
  // Only the container is needed here. The page is shown by itself, without a tracker tab.
  start();
  show(*Gtk::make_managed<TrackerPlaceholderScreen>(*container_));
  Gtk::Widget& banner = widget("catalog-load-issues-banner");
  // The banner widget is there from the start, but it is mapped only once there is something to
  // report.
  ASSERT_TRUE(settleUntil([&] { return banner.get_mapped(); }));
  settle();
  // Reads the labels afresh at each call, so the same function serves before and after the change
  // of language.
  const auto texts = [&] {
    return std::vector<std::string>{text("tracker-placeholder-title"), text("tracker-placeholder-note"),
                                    text("catalog-load-issues-banner-text")};
  };
  const std::vector<std::string> english = texts();
  EXPECT_EQ(english[0], "Tracker");
  EXPECT_EQ(english[1], "Tracker milestone — reading plans here later.");
  // Only the start is compared, because the skipped files are listed after it.
  EXPECT_EQ(english[2].rfind("Some files could not be loaded. Other editions stay available.", 0), 0u) << english[2];
  EXPECT_NE(english[2].find("bible.broken.ormax"), std::string::npos) << english[2];
  // Under the title, above the note.
  Gtk::Widget& page = widget("tracker-placeholder");
  const Gtk::Allocation title = boxIn(widget("tracker-placeholder-title"), page);
  const Gtk::Allocation band = boxIn(banner, page);
  EXPECT_GE(band.get_y(), title.get_y() + title.get_height());
  EXPECT_GT(band.get_height(), 0);
  EXPECT_GE(boxIn(widget("tracker-placeholder-note"), page).get_y(), band.get_y() + band.get_height());

  // The language changes while the page is open, and nothing is built again. The labels must
  // follow by themselves, and the file's name stays in the banner.
  container_->notifier(uiLocalePreferenceProvider).setPreference("fr");
  settle();
  const std::vector<std::string> french = texts();
  EXPECT_EQ(french[0], "Suivi");
  EXPECT_EQ(french[1], "Jalon suivi — plans de lecture ici plus tard.");
  EXPECT_EQ(french[2].rfind("Certains fichiers n'ont pas pu être chargés.", 0), 0u) << french[2];
  EXPECT_NE(french[2].find("bible.broken.ormax"), std::string::npos) << french[2];
}

}  // namespace
}  // namespace lumenar
