// A reader tab in a real window over the factory editions: the chapter it
// opens on, the four navigation buttons and where they stop, the passage
// field (a reference, one that names nothing, French book names), the
// picker, the chapter pane's poetry, headings, styles, notes and copies,
// the verse flash, the edition selector and the display options, driven
// with real pointer and key events.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/utf16.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/reader/models/reader_tab_model.h"
#include "features/reader/providers/bible_usage_notice_provider.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/providers/reader_tab_actions.h"
#include "features/reader/reader_fixture.h"
#include "features/reader/screens/reader_tab_view.h"
#include "features/reader/widgets/edition_info_dialog.h"
#include "features/reader/widgets/passage_picker_overlay.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/scroll_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using reader_test::ReaderFixture;
using testing::find;
using testing::findAllByName;

// The macro must expand to a string literal, because the two are joined at compile time.
const std::string kFactoryBibles = LUMENAR_FACTORY_CONTENT_DIR "/bibles";

// A small French edition: Genesis 1 and Exodus 2, read with the French book
// names of the factory table.
const std::string kFrenchEdition =
    "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  id: fr.test\n  abbr: FRT\n  name: Bible d'essai\n"
    "  language: fr\n  publisher: Société d'essai\n  usage_conditions: Citez la source. Voir [les règles](page:regles).\n"
    "  pages:\n    - id: regles\n      title: Règles\n      body: Pas de revente.\n"
    "    - id: apropos\n      title: À propos\n      body: Une édition pour les essais.\n"
    "---\n1:1:1 Au commencement.\n2:2:1 Un homme.\n2:2:2 Une femme.\n";

// A test calls open() once and then drives the tab through click(), tap() and submit(). These end
// in settle(), so the checks after them read a tab that has handled the input. Before open() there
// is no window, fixture or tab, and the helpers would reach through null pointers.
class ReaderTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Made once GTK is up: a CSS provider made before has no wrapper.
    stylesheet_.emplace();
  }
  // The order matters: the tabs in the window were built on the fixture's container, so the window
  // goes before the fixture. The stylesheet outlives both.
  void TearDown() override {
    BibleEditionInfoDialog::dismissUnless("");
    window_.reset();
    fixture_.reset();
    stylesheet_.reset();
  }

  // Tabs over the factory editions (and the French one), `count` of them
  // side by side.
  ReaderTabView& open(int width = 1100, int count = 1, AppLocale locale = AppLocale::en) {
    // Only the exact value "dark" gives the dark theme; an unset variable or another value gives
    // the light one.
    const char* appearance = std::getenv("LUMENAR_SHOT_APPEARANCE");
    const bool dark = appearance != nullptr && std::string(appearance) == "dark";
    stylesheet_->apply(AppTheme::themeData(ThemeSpec{}, dark ? Brightness::dark : Brightness::light));
    // The override makes the workspace's first tab a reader, so the id taken from the front of the
    // tabs below belongs to a reader tab.
    fixture_ = std::make_unique<ReaderFixture>(locale, "",
                                               std::vector<Override>{overrideWith(workspaceFirstTabKindProvider,
                                                                                  WorkspaceTabKind::reader)});
    // The factory files are copied into the fixture under their own names, and the French edition
    // is added to them, before the single load() call below.
    for (const auto& entry : fs::directory_iterator(kFactoryBibles)) {
      std::ifstream in(entry.path());
      fixture_->write(entry.path().filename().string(),
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    fixture_->write("bible.fr.test.ormax", kFrenchEdition);
    fixture_->load();
    // The first view takes the id of a real workspace tab. Further views take the ids after it
    // without a workspace tab being opened for them here, so workspaceTitle() and stored() speak
    // for the first view.
    tabId_ = container().read(workspaceTabsProvider).tabsById.front().id;
    auto* row = Gtk::make_managed<Gtk::Box>();
    // Tabs share the width equally: two in a window of 1400 pixels get 700 each.
    row->set_homogeneous(true);
    for (int i = 0; i < count; ++i) {
      // GTK owns the view through its parent, so tabs_ holds borrowed pointers that die with the
      // window. The callback counts requests for the modules page, and every tab adds to the same
      // counter.
      auto* tab = Gtk::make_managed<ReaderTabView>(container(), tabId_ + i, [this](Gtk::Widget&) { ++manages_; });
      tabs_.push_back(tab);
      row->pack_start(*tab);
    }
    // Menus, popovers and dialogs open in this stack and not inside the tab, which is why tests
    // look for them under stack_.
    stack_ = Gtk::make_managed<LayerStack>(*row);
    window_ = std::make_unique<testing::TestWindow>(*stack_, width, 800);
    window_->show(turn());
    window_->activate();
    settle();
    return *tabs_.front();
  }

  // One round may not be enough: handling an event can change a provider, which changes a widget,
  // which needs a frame to be laid out. Four rounds carry such a chain through. What may take
  // longer is awaited with pumpUntil instead.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      testing::pumpPending(turn());
      window_->nextFrame(turn());
    }
  }
  // The function drains the fixture's own loop, so provider work advances along with GTK's events.
  // It looks fixture_ up at each call and must not be called after TearDown has reset it.
  std::function<void()> turn() {
    return [this] { fixture_->loop().drain(); };
  }
  Container& container() { return fixture_->container(); }
  ReaderTabView& tab(int i = 0) { return *tabs_[i]; }
  void click(Gtk::Widget& widget) {
    testing::Pointer(*window_).click(widget);
    settle();
  }
  // Searches the first tab alone. A widget in a menu, popover or dialog has to be found by the
  // caller and passed to the overload above.
  void click(const std::string& name) { click(find(tab(), name)); }
  void tap(guint key) {
    testing::Keyboard(*window_).tap(key);
    settle();
  }
  // The old text is cleared first because typed keys insert into what the field already holds. The
  // new text and Return go through key events, so the field's own handling is exercised.
  void submit(const std::string& text) {
    Gtk::Entry& field = tab().omnibox().field();
    field.grab_focus();
    field.set_text("");
    testing::Keyboard(*window_).type(text);
    tap(GDK_KEY_Return);
  }
  std::string title() { return tab().pane().content().title; }
  // The result is UTF-8, so the offsets and lengths that tests pass to substr() count bytes, not
  // letters.
  std::string text(int i = 0) { return utf16ToUtf8(tab(i).pane().text().plainText()); }
  // An empty result means either that the workspace has no tab with this id or that the tab has no
  // title.
  std::string workspaceTitle() {
    for (const auto& t : container().read(workspaceTabsProvider).tabsById) {
      if (t.id == tabId_) return t.title.value_or("");
    }
    return "";
  }
  std::optional<ReaderLocation> stored() { return container().read(readerLocationProvider(tabId_)); }
  // Dividers are counted among the rows, so an index into this list must allow for them.
  std::vector<Gtk::Widget*> menuRows() { return findAllByName(*stack_, "desktop-menu-row"); }
  // Reads the widget's own flag; a parent made insensitive would not show here.
  bool sensitive(const std::string& name) { return find(tab(), name).get_sensitive(); }

  // The window as drawn, written to $LUMENAR_READER_SHOTS/<name>.png when set.
  void shot(const std::string& name) {
    const char* folder = std::getenv("LUMENAR_READER_SHOTS");
    if (!folder) return;
    Gtk::Widget* toplevel = stack_->get_toplevel();
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, toplevel->get_allocated_width(),
                                               toplevel->get_allocated_height());
    auto cr = Cairo::Context::create(surface);
    // Draws the widget tree straight into the image, so nothing that covers the window on the
    // screen can appear in it.
    gtk_widget_draw(toplevel->gobj(), cr->cobj());
    const char* appearance = std::getenv("LUMENAR_SHOT_APPEARANCE");
    // The appearance is added to the name so that a dark run does not overwrite a light one:
    // "picker" becomes picker-dark.png with the variable set to "dark" and picker.png without it.
    surface->write_to_png(std::string(folder) + "/" + name + (appearance ? std::string("-") + appearance : "") + ".png");
  }

  std::optional<AppThemeStylesheet> stylesheet_;
  std::unique_ptr<ReaderFixture> fixture_;
  int tabId_ = 0;
  std::vector<ReaderTabView*> tabs_;
  LayerStack* stack_ = nullptr;
  std::unique_ptr<testing::TestWindow> window_;
  int manages_ = 0;
};

TEST_F(ReaderTabTest, OpensOnGenesisOneAndTheButtonsStopAtTheCanonsEnds) {
  open();
  shot("genesis-1");
  EXPECT_EQ(title(), "Genesis 1");
  // The 43 bytes are 9 for the title, 1 for the line break, 1 for the verse number and 32 for the
  // words.
  EXPECT_EQ(text().substr(0, 43), "Genesis 1\n1In the beginning God created the") << "raised number, then the verse";
  EXPECT_EQ(workspaceTitle(), "Genesis 1");
  EXPECT_EQ(tab().omnibox().field().get_text(), "Genesis 1");
  EXPECT_FALSE(sensitive("reader-previous-book"));
  EXPECT_FALSE(sensitive("reader-previous-chapter"));

  click("reader-next-chapter");
  EXPECT_EQ(title(), "Genesis 2");
  EXPECT_EQ(workspaceTitle(), "Genesis 2");
  EXPECT_EQ(tab().omnibox().field().get_text(), "Genesis 2");
  // From Genesis 2 the next book starts at its first chapter, not at the chapter number being
  // read.
  click("reader-next-book");
  EXPECT_EQ(title(), "Exodus 1");
  click("reader-previous-chapter");
  EXPECT_EQ(title(), "Genesis 50") << "across the book boundary";

  submit("Revelation 22");
  EXPECT_EQ(title(), "Revelation 22");
  EXPECT_FALSE(sensitive("reader-next-chapter"));
  EXPECT_FALSE(sensitive("reader-next-book"));
  EXPECT_TRUE(sensitive("reader-previous-book"));
}

TEST_F(ReaderTabTest, APassageTypedGoesThereAndFlashesItsVerse) {
  open();
  submit("Exodus 2:3");
  EXPECT_EQ(title(), "Exodus 2");
  EXPECT_EQ(tab().pane().content().blocks.empty(), false);
  // The location first carries verse 3 and then drops it, so the test waits for book 2, chapter 2
  // without a verse. The flash itself must outlast this, as the span is read right after.
  ASSERT_TRUE(testing::pumpUntil([&] { return stored() == ReaderLocation{2, 2, std::nullopt}; }, turn()))
      << "the verse leaves the tab's location once seen";
  const auto span = tab().pane().text().flashSpan();
  ASSERT_TRUE(span) << "verse 3 is framed by the flash anchors";
  auto adjustment = tab().pane().scroller().get_vadjustment();
  EXPECT_LE(adjustment->get_value(), span->first) << "the verse is in view";
  EXPECT_GE(adjustment->get_value() + adjustment->get_page_size(), span->second);
  shot("exodus-2-flash");

  // A reference that names nothing leaves the tab and the typed text alone.
  submit("Nowhere 99");
  EXPECT_EQ(title(), "Exodus 2");
  EXPECT_EQ(tab().omnibox().field().get_text(), "Nowhere 99");
  EXPECT_EQ(workspaceTitle(), "Exodus 2");
}

TEST_F(ReaderTabTest, AVerseTypedInTheLongestChapterIsPlacedOnceItsLayoutHasSettled) {
  open();
  // A verse is centred where the chapter has room for it. Near either end the scroll range stops
  // short, so the view rests at the start or the end.
  enum class Place { top, middle, end };
  const struct {
    const char* typed;
    Place place;
  } cases[] = {{"Psalm 119:88", Place::middle}, {"Psalm 119:176", Place::end}, {"Psalm 119:1", Place::top}};
  auto adjustment = tab().pane().scroller().get_vadjustment();
  // The cases run in one tab, so the second and third verses are sought in a chapter already
  // shown, from wherever the case before left the view.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    submit(c.typed);
    // Where the view should stand, by the lines' final heights.
    auto placed = [&] {
      const auto span = tab().pane().text().flashSpan();
      // Without a lit verse there is nothing to measure yet, so the wait goes on.
      if (!span) return false;
      const double value = adjustment->get_value();
      const double page = adjustment->get_page_size();
      switch (c.place) {
        case Place::top:
          return value == 0;
        case Place::middle:
          // With a verse from 4000 to 4060 and a page of 600, both middles are 4030 when the view
          // starts at 3730. One pixel of difference is allowed for rounding.
          return std::abs((span->first + span->second) / 2 - (value + page / 2)) <= 1;
        case Place::end:
          // The greatest value an adjustment can take: with an upper bound of 9000 and a page of
          // 600 it is 8400.
          return value == adjustment->get_upper() - page;
      }
      return false;
    };
    EXPECT_TRUE(testing::pumpUntil(
        [&] {
          // Each poll asks for a frame, since line heights become final as frames go by and the
          // target moves with them.
          window_->nextFrame(turn());
          return placed();
        },
        turn()))
        << "the view stands at " << adjustment->get_value() << " of " << adjustment->get_upper() << ", "
        << adjustment->get_page_size() << " high";
    const auto span = tab().pane().text().flashSpan();
    ASSERT_TRUE(span);
    EXPECT_LE(adjustment->get_value(), span->first);
    EXPECT_GE(adjustment->get_value() + adjustment->get_page_size(), span->second);
  }
}

TEST_F(ReaderTabTest, APersonWhoScrollsWhileTheVerseIsLitKeepsTheView) {
  open();
  submit("Psalm 119:88");
  auto adjustment = tab().pane().scroller().get_vadjustment();
  // How far the lit verse's middle stands from the view's.
  auto offCentre = [&] {
    const auto span = tab().pane().text().flashSpan();
    return span ? (span->first + span->second) / 2 - (adjustment->get_value() + adjustment->get_page_size() / 2) : 1e9;
  };
  ASSERT_TRUE(testing::pumpUntil(
      [&] {
        window_->nextFrame(turn());
        return std::abs(offCentre()) <= 1;
      },
      turn()));
  for (int i = 0; i < 3; ++i) testing::scrollAt(tab().pane().text(), 200, 200, GDK_SCROLL_DOWN);
  settle();
  ASSERT_LT(offCentre(), -100) << "the wheel moved the view down";

  // A narrower window lays the chapter out again while the verse is lit:
  // the view is not taken back to it.
  window_->window().resize(800, 800);
  settle();
  EXPECT_TRUE(tab().pane().text().flashSpan()) << "still lit";
  EXPECT_LT(offCentre(), -100);
}

TEST_F(ReaderTabTest, AFrenchEditionTakesFrenchBookNames) {
  open();
  // A pending notice opens a dialog in the tab, so it is dismissed before the edition is chosen.
  container().notifier(bibleUsageNoticeProvider).setDismissed("fr.test", true);
  chooseReaderEdition(container(), tabId_, "fr.test");
  settle();
  EXPECT_EQ(tab().omnibox().field().get_text(), "Genèse 1");
  submit("Exode 2:2");
  EXPECT_EQ(title(), "Exode 2");
  EXPECT_NE(text().find("Une femme."), std::string::npos);
}

TEST_F(ReaderTabTest, ThePickerOpensBelowTheFieldAndGoesToTheChapterChosen) {
  open();
  click(tab().omnibox().field());
  PassagePickerOverlay* picker = tab().omnibox().picker();
  ASSERT_NE(picker, nullptr) << "a click into the field opens the picker";
  shot("picker");
  int fx = 0;
  int fy = 0;
  // The field and the panel have different parents, so both corners are converted to the stack's
  // coordinates before they are compared.
  tab().omnibox().field().translate_coordinates(*stack_, 0, 0, fx, fy);
  int px = 0;
  int py = 0;
  picker->panel().translate_coordinates(*stack_, 0, 0, px, py);
  EXPECT_EQ(px, fx);
  // The panel starts 4 pixels under the field: a field at 10 that is 30 high puts it at 44.
  EXPECT_EQ(py, fy + tab().omnibox().field().get_allocated_height() + 4);
  // The shorter column is filled up with 12 empty cells to match the longer one.
  EXPECT_EQ(findAllByName(picker->panel(), "picker-empty-cell").size(), 39u - 27u) << "39 and 27 books side by side";

  tap(GDK_KEY_Escape);
  EXPECT_EQ(tab().omnibox().picker(), nullptr);
  EXPECT_EQ(title(), "Genesis 1");

  click(tab().omnibox().field());
  // Escape closed the first picker, so the pointer from before it must not be used again.
  picker = tab().omnibox().picker();
  ASSERT_NE(picker, nullptr);
  click(find(picker->panel(), "picker-book-2"));
  EXPECT_EQ(title(), "Genesis 1") << "choosing a book moves only the selection";
  click(find(tab().omnibox().picker()->panel(), "picker-chapter-3"));
  EXPECT_EQ(tab().omnibox().picker(), nullptr);
  EXPECT_EQ(title(), "Exodus 3");
  EXPECT_EQ(stored(), (ReaderLocation{2, 3, std::nullopt})) << "no verse: nothing flashes";
  EXPECT_EQ(workspaceTitle(), "Exodus 3");
}

TEST_F(ReaderTabTest, TheWebShowsPoetryHeadingsStylesAndNotesAndCopiesWithoutMarkers) {
  open();
  chooseReaderEdition(container(), tabId_, "en.web");
  settle();
  EXPECT_EQ(title(), "Genesis 1");
  submit("Psalm 23");
  EXPECT_EQ(title(), "Psalm 23");
  const ReaderChapterContent& psalm = tab().pane().content();
  bool heading = false;
  bool poetry = false;
  for (const ChapterBlock& block : psalm.blocks) {
    // A block may have no heading, so the optional is tested before it is read.
    heading = heading || (block.heading && utf16ToUtf8(*block.heading) == "A Psalm by David.");
    poetry = poetry || block.kind == ChapterBlockKind::poetry2;
  }
  EXPECT_TRUE(heading);
  EXPECT_TRUE(poetry);
  EXPECT_NE(text().find("A Psalm by David.\n"), std::string::npos) << "the heading is a paragraph of its own";
  shot("psalm-23");

  submit("John 3");
  bool wordsOfJesus = false;
  for (const RichTextRun& run : tab().pane().text().runs()) {
    // The run must begin exactly at these words, which holds only if the verse number before them
    // is a separate run. The check asks for some colour, not a particular one.
    if (utf16ToUtf8(run.text).starts_with("For God so loved")) wordsOfJesus = run.style.foreground.has_value();
  }
  EXPECT_TRUE(wordsOfJesus) << "the words of Jesus take the wj style";

  submit("Genesis 1");
  ReaderChapterText& view = tab().pane().text();
  // Stops the test here if there are no markers, because front() on an empty list is undefined.
  ASSERT_FALSE(view.markers().empty());
  click(*view.markers().front());
  ASSERT_NE(testing::findByName(*stack_, "note-popover"), nullptr) << "the marker opens its note";
  bool noteText = false;
  for (Gtk::Widget* widget : testing::allWidgets(find(*stack_, "note-popover"))) {
    if (auto* label = dynamic_cast<Gtk::Label*>(widget)) noteText = noteText || label->get_text().find("Elohim") != Glib::ustring::npos;
  }
  EXPECT_TRUE(noteText) << "the popover holds the note's text";
  shot("note-popover");
  tap(GDK_KEY_Escape);

  auto buffer = view.get_buffer();
  // 80 characters reach well past the phrase checked below, counting the title and verse number
  // before it. A marker copied along would stand between "God" and "created" and break the match.
  buffer->select_range(buffer->begin(), buffer->get_iter_at_offset(80));
  buffer->copy_clipboard(Gtk::Clipboard::get());
  // The clipboard answers asynchronously; this call runs the main loop until the text arrives.
  const std::string copied = Gtk::Clipboard::get()->wait_for_text();
  EXPECT_NE(copied.find("In the beginning, God created the heavens"), std::string::npos)
      << "the marker after God is left out: " << copied;
}

TEST_F(ReaderTabTest, TheSelectorSwitchesTheEditionAndVerseNumbersGoInEveryTab) {
  open(1400, 2);
  submit("John 3");
  Gtk::Widget& selector = find(tab(), "edition-selector");
  click(selector);
  ASSERT_EQ(menuRows().size(), 5u) << "KJV, WEB, the French edition, a divider, Manage Bibles";
  shot("selector");
  click(*menuRows()[1]);
  EXPECT_EQ(container().read(readerEffectiveEditionAbbrProvider(tabId_)), "en.web");
  EXPECT_EQ(title(), "Genesis 1") << "a new edition starts at its first chapter";
  EXPECT_EQ(find<Gtk::Label>(tab(), "edition-selector-label").get_text(), "World English Bible");

  click(selector);
  // Index 4 and not 3, because the divider takes a place in the list.
  click(*menuRows()[4]);
  EXPECT_EQ(manages_, 1) << "Manage Bibles opens the modules page";

  ASSERT_EQ(text(1).substr(0, 11), "Genesis 1\n1");
  click(find(tab(), "reader-display-options"));
  ASSERT_EQ(menuRows().size(), 1u);
  shot("display-options");
  click(*menuRows()[0]);
  // Byte 11 tells the two states apart: after "Genesis 1" and the line break comes "1" with
  // numbers shown and the "I" of "In" without. The click was in the first tab, so the second is
  // given time to follow.
  ASSERT_TRUE(testing::pumpUntil([&] { return text(1).substr(0, 11) == "Genesis 1\nI"; }, turn()))
      << "the other tab drops its numbers too: " << text(1).substr(0, 20);
  EXPECT_EQ(text(0).find("1In the beginning"), std::string::npos) << text(0).substr(0, 40);
  EXPECT_NE(text(0).find("In the beginning"), std::string::npos);
  // The choice also reaches the preferences file, not just the open tabs.
  EXPECT_NE(fixture_->prefs().fileText().find("\"reader.showVerseNumbers\": false"), std::string::npos);
}

TEST_F(ReaderTabTest, AnEditionWithAPendingNoticeOpensItsDialogInTheTab) {
  // No edition is chosen here; the French locale alone selects it, unlike the earlier test, which
  // picks it by id after dismissing the notice.
  open(1100, 1, AppLocale::fr);
  ASSERT_NE(testing::findByName(*stack_, "edition-info-dialog"), nullptr)
      << "in French the French edition is the default, and its notice is pending";
  EXPECT_FALSE(testing::findLabels(*stack_, "C'est noté").empty());
  shot("usage-notice-fr");
  click(find(*stack_, "dialog-close"));
  EXPECT_EQ(testing::findByName(*stack_, "edition-info-dialog"), nullptr);
  shot("genesis-1-fr");
  click(tab().omnibox().field());
  shot("picker-fr");
  tap(GDK_KEY_Escape);

  chooseReaderEdition(container(), tabId_, "en.web");
  settle();
  // Here the dialog is asked for with the button, where the one above opened by itself.
  click(find(tab(), "edition-info-button"));
  ASSERT_NE(testing::findByName(*stack_, "edition-info-dialog"), nullptr);
  EXPECT_FALSE(testing::findLabels(*stack_, "eBible.org").empty());
  shot("information-dialog-web-fr");
}

TEST_F(ReaderTabTest, TheToolbarTakesThreeRowsUnder480PixelsInsideItsPadding) {
  // The padding takes 24 pixels in all, so 503 leaves 479, one pixel under the limit.
  open(503);
  EXPECT_FALSE(tab().omnibox().oneRow()) << "479 pixels inside the padding";
  shot("three-rows");
  window_->window().resize(1100, 800);
  settle();
  EXPECT_TRUE(tab().omnibox().oneRow());
  int x = 0;
  int y = 0;
  // The button's corner is measured from the field's own corner. A positive x puts it to the right
  // of the field's left edge, and a y smaller than the field's height means it starts above the
  // field's bottom, so not on a row below.
  find(tab(), "reader-next-chapter").translate_coordinates(tab().omnibox().field(), 0, 0, x, y);
  EXPECT_GT(x, 0) << "next chapter follows the field on its line";
  EXPECT_LT(y, tab().omnibox().field().get_allocated_height());
}

}  // namespace
}  // namespace lumenar
