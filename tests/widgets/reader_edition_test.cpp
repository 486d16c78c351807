// The edition selector, the information button and dialog and the usage
// notices in a real window over fixture editions: the menu and what its
// entries do, when a pending notice opens the dialog (once per visible
// period, again when picked), the dialog's pages, links, footer and what
// "Got it" stores, and the one registered dialog that another edition's
// arrival closes.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "features/reader/models/edition_info_model.h"
#include "features/reader/providers/bible_usage_notice_provider.h"
#include "features/reader/reader_fixture.h"
#include "features/reader/widgets/edition_info_button.h"
#include "features/reader/widgets/edition_info_dialog.h"
#include "features/reader/widgets/edition_selector.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using reader_test::ReaderFixture;
using testing::find;
using testing::findAllByName;

// Runs the edition selector, the information button and the information dialog in a test window
// over three editions written for the purpose. load() writes the files and reads the catalog,
// openSelector() or show() puts a widget on screen, and the tests then click, type and look
// widgets up by name. The selector's callbacks only record what was picked, so the tests hand it
// the new edition themselves through setEditions(). Edition A has a name, B has none, and C has
// usage conditions and pages, which is why C brings up the notice. Dismissed notices are read from
// and written to the settings of the fixture.
std::string edition(const std::string& abbr, const std::string& name, const std::string& extra = "") {
  return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: " + abbr + "\n" +
         (name.empty() ? "" : "  name: " + name + "\n") + "  language: en\n" + extra + "---\n1:1:1 x\n";
}

// Usage conditions with a page link, and two pages; the second is long.
std::string longPage() {
  std::string body;
  // The doubled backslashes put the two characters \n into the edition's header, where a
  // double-quoted YAML text turns them into line breaks. Real line breaks here would upset the
  // header's own lines. Sixty lines, with an empty one after each, are more than the dialog's body
  // can show.
  for (int i = 0; i < 60; ++i) body += "Line " + std::to_string(i) + " of the notes.\\n\\n";
  return body;
}
// The two-space indent places these keys under "bible:". The first link names a page id from the
// list below, the second has a scheme that must lead nowhere. The order counts: the conditions are
// the dialog's page 0, the rules page 1 and the notes page 2.
const std::string kUsageAndPages =
    "  usage_conditions: \"Read [the rules](page:rules) or [run](javascript:alert) first.\"\n"
    "  pages:\n"
    "    - id: rules\n      title: Rules\n      body: No resale.\n"
    "    - id: notes\n      title: Notes\n      body: \"" + longPage() + "\"\n";

// Gives the first check button found among the widgets below root, or null if there is none.
Gtk::CheckButton* checkButtonIn(Gtk::Widget& root) {
  for (Gtk::Widget* widget : testing::allWidgets(root)) {
    if (auto* box = dynamic_cast<Gtk::CheckButton*>(widget)) return box;
  }
  return nullptr;
}

// Holds the window, the state and the catalog of one test, together with the counters that the
// selector's callbacks fill.
class ReaderEditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Made once GTK is up: a CSS provider made before has no wrapper.
    stylesheet_.emplace();
    stylesheet_->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  }
  void TearDown() override {
    // The open dialog is dismissed first, while its window still exists. The window then goes
    // before the fixture, because its widgets were given the fixture's container, and the
    // stylesheet goes last.
    BibleEditionInfoDialog::dismissUnless("");
    window_.reset();
    fixture_.reset();
    stylesheet_.reset();
  }

  // The settings text is the content of the preferences at the start, so a test can begin with a
  // notice already dismissed. The files must be written before the catalog is loaded.
  void load(const std::string& settings = "") {
    fixture_ = std::make_unique<ReaderFixture>(AppLocale::en, settings);
    fixture_->write("bible.a.ormax", edition("A", "First"));
    fixture_->write("bible.b.ormax", edition("B", ""));
    fixture_->write("bible.c.ormax", edition("C", "Third", kUsageAndPages));
    catalog_ = fixture_->load();
  }

  // The selector in the first page of a stack whose second page is empty.
  BibleEditionSelector& openSelector(std::optional<std::string> selected) {
    // The callbacks only take notes: a pick is added to picks_ and a call to manage counts up
    // manages_. Nothing here changes the edition in view.
    auto* selector = Gtk::make_managed<BibleEditionSelector>(
        container(), [this](const std::string& abbr) { picks_.push_back(abbr); }, [this] { ++manages_; });
    // Aligned to the start in both directions, the selector keeps its own size and is not
    // stretched over the window, which the size checks rely on.
    selector->set_halign(Gtk::ALIGN_START);
    selector->set_valign(Gtk::ALIGN_START);
    selector->setEditions(catalog_, catalog_.editionIds(), std::move(selected));
    // A stack shows one child at a time, so switching to the other page takes the selector off
    // stage without destroying it.
    pages_ = Gtk::make_managed<Gtk::Stack>();
    pages_->add(*selector, "selector");
    pages_->add(*Gtk::make_managed<Gtk::Box>(), "other");
    show(*pages_);
    return *selector;
  }

  void show(Gtk::Widget& content) {
    stack_ = Gtk::make_managed<LayerStack>(content);
    window_ = std::make_unique<testing::TestWindow>(*stack_, 900, 700);
    window_->show(turn());
    settle();
  }

  void settle() {
    // A frame can queue new work for the loop, and that work can ask for another frame, so pumping
    // and drawing take turns three times.
    for (int i = 0; i < 3; ++i) {
      testing::pumpPending(turn());
      window_->nextFrame(turn());
    }
  }
  std::function<void()> turn() {
    // The fixture is looked up when the function runs and not when it is made.
    return [this] { fixture_->loop().drain(); };
  }
  Container& container() { return fixture_->container(); }
  void click(Gtk::Widget& widget) {
    testing::Pointer(*window_).click(widget);
    settle();
  }
  void tap(guint key) {
    testing::Keyboard(*window_).tap(key);
    settle();
  }
  std::vector<Gtk::Widget*> menuRows() { return findAllByName(*stack_, "desktop-menu-row"); }
  // A row without a label, such as the divider in the menu, gives an empty text, so a test can
  // list it among the others.
  std::string rowLabel(Gtk::Widget& row) {
    auto labels = findAllByName(row, "desktop-menu-label");
    return labels.empty() ? "" : dynamic_cast<Gtk::Label*>(labels.front())->get_text();
  }
  Gtk::Widget* dialog() { return testing::findByName(*stack_, "edition-info-dialog"); }
  // Counts the dialogs, since finding one by name would not show a second one lying over it.
  int dialogCount() { return static_cast<int>(findAllByName(*stack_, "edition-info-dialog").size()); }

  std::optional<AppThemeStylesheet> stylesheet_;
  std::unique_ptr<ReaderFixture> fixture_;
  BibleCatalog catalog_;
  Gtk::Stack* pages_ = nullptr;
  LayerStack* stack_ = nullptr;
  std::unique_ptr<testing::TestWindow> window_;
  std::vector<std::string> picks_;
  int manages_ = 0;
};

TEST_F(ReaderEditionTest, TheMenuListsTheEditionsWithOneCheckAndTheManageEntry) {
  load();
  BibleEditionSelector& selector = openSelector(std::string("B"));
  // Edition B was written without a name, so the selector falls back to its abbreviation.
  EXPECT_EQ(find<Gtk::Label>(*window_, "edition-selector-label").get_text(), "B") << "no name: the key";
  EXPECT_EQ(selector.get_tooltip_text(), "Bible");
  EXPECT_LE(selector.get_allocated_width(), 180);
  EXPECT_EQ(selector.get_allocated_height(), 40);

  click(selector);
  std::vector<Gtk::Widget*> rows = menuRows();
  ASSERT_EQ(rows.size(), 5u);
  // Three editions, the divider, and the manage entry, which makes it row 4. The check mark
  // belongs to row 1, the selected B.
  const std::vector<std::string> labels{"First", "B", "Third", "", "Manage Bibles"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rowLabel(*rows[i]), labels[i]) << i;
    EXPECT_EQ(findAllByName(*rows[i], "desktop-menu-check").size(), i == 1 ? 1u : 0u) << i;
  }

  tap(GDK_KEY_Escape);
  EXPECT_TRUE(menuRows().empty());
  // Closing the menu with Escape must not report the selected edition as a pick.
  EXPECT_TRUE(picks_.empty());
  EXPECT_EQ(manages_, 0) << "a dismissed menu calls nothing";

  click(selector);
  click(*menuRows()[4]);
  EXPECT_EQ(manages_, 1);
  EXPECT_TRUE(picks_.empty()) << "the manage entry only manages";
  EXPECT_EQ(dialog(), nullptr);

  click(selector);
  click(*menuRows()[0]);
  EXPECT_EQ(picks_, std::vector<std::string>{"A"});
}

TEST_F(ReaderEditionTest, AnEditionThatIsNotOfferedShowsTheFirstChecked) {
  load();
  BibleEditionSelector& selector = openSelector(std::string("gone"));
  // No edition is called "gone", so the label and the check mark both fall back to the first one
  // offered.
  EXPECT_EQ(find<Gtk::Label>(*window_, "edition-selector-label").get_text(), "First");
  click(selector);
  EXPECT_EQ(findAllByName(*menuRows()[0], "desktop-menu-check").size(), 1u);
}

TEST_F(ReaderEditionTest, APendingNoticeOpensOncePerVisiblePeriodAndAgainWhenPicked) {
  load();
  BibleEditionSelector& selector = openSelector(std::string("C"));
  // The notice does not open along with the window but after a first frame, so the test waits for
  // it.
  ASSERT_TRUE(testing::pumpUntil([&] { return dialog() != nullptr; }, turn())) << "after the first frame";
  EXPECT_EQ(dialogCount(), 1);
  click(find(*stack_, "dialog-close"));
  ASSERT_EQ(dialog(), nullptr);

  // Rebuilds with the same edition in the same visible period prompt nothing.
  selector.setEditions(catalog_, catalog_.editionIds(), std::string("C"));
  settle();
  EXPECT_EQ(dialog(), nullptr);

  // Picking the checked edition shows it again.
  click(selector);
  // Row 2 is C, the edition already checked. It is still reported as a pick, and the notice opens
  // even though the edition does not change.
  click(*menuRows()[2]);
  EXPECT_EQ(picks_, std::vector<std::string>{"C"});
  ASSERT_NE(dialog(), nullptr);
  click(find(*stack_, "dialog-close"));

  // Off stage (another tab active) nothing opens, even for a new edition...
  pages_->set_visible_child("other");
  settle();
  // Going to A and back to C would be a change of edition if the selector were in view. Off stage
  // it must not open a dialog over the other page.
  selector.setEditions(catalog_, catalog_.editionIds(), std::string("A"));
  settle();
  selector.setEditions(catalog_, catalog_.editionIds(), std::string("C"));
  settle();
  EXPECT_EQ(dialog(), nullptr);
  // ...and coming back on stage starts a new visible period.
  pages_->set_visible_child("selector");
  settle();
  EXPECT_NE(dialog(), nullptr);
}

TEST_F(ReaderEditionTest, ANewEditionInViewClosesTheDialogOfAnother) {
  // The stored value is itself a text holding a JSON list, hence the escaped quotes inside the
  // quotes.
  load(R"({"bibles.usageDismissed": "[\"C\"]"})");
  BibleEditionSelector& selector = openSelector(std::string("C"));
  EXPECT_EQ(dialog(), nullptr) << "a dismissed notice does not prompt";
  // C's notice is dismissed and does not open by itself, so the dialog is opened directly.
  BibleEditionInfoDialog::show(selector, container(), catalog_.byAbbr("C")->meta());
  settle();
  ASSERT_NE(dialog(), nullptr);
  // A has no usage conditions, so no dialog of its own takes the place of the one that closes.
  selector.setEditions(catalog_, catalog_.editionIds(), std::string("A"));
  settle();
  EXPECT_EQ(dialog(), nullptr) << "A came into view: C's dialog closes";
}

TEST_F(ReaderEditionTest, TheDialogOpensOnItsFirstPageOnceDismissedAndGotItStoresTheBox) {
  load(R"({"bibles.usageDismissed": "[\"C\"]"})");
  auto* button = Gtk::make_managed<BibleEditionInfoButton>(container());
  button->setMeta(catalog_.byAbbr("C")->meta());
  button->set_halign(Gtk::ALIGN_START);
  button->set_valign(Gtk::ALIGN_START);
  show(*button);
  EXPECT_EQ(button->button().get_tooltip_text(), "Usage limits");

  click(button->button());
  ASSERT_NE(dialog(), nullptr);
  // With the notice dismissed, the dialog starts on the edition's first own page, the rules, and
  // not on the usage conditions, which are page 0 of the dialog.
  EXPECT_FALSE(testing::findLabels(*dialog(), "No resale.").empty()) << "the first page";
  EXPECT_FALSE(testing::shownInTree(find(*dialog(), "edition-info-got-it"))) << "no footer on a page";

  click(find(*dialog(), "edition-info-page-0"));  // "Usage limits"
  EXPECT_TRUE(testing::shownInTree(find(*dialog(), "edition-info-got-it")));
  Gtk::CheckButton* box = checkButtonIn(find(*dialog(), "edition-info-dont-show"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->get_active()) << "the notice was dismissed";
  // Takes the tick out. The store still contains C afterwards, because the box is a mere choice
  // until "Got it" is pressed.
  click(*box);
  EXPECT_TRUE(container().read(bibleUsageNoticeProvider).contains("C")) << "nothing is stored before Got it";
  click(find(*dialog(), "edition-info-got-it"));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_FALSE(container().read(bibleUsageNoticeProvider).contains("C"));
  // The settings file is checked besides the provider, so the change has been written and not just
  // kept in memory. The empty list is stored as the text "[]".
  EXPECT_NE(fixture_->prefs().fileText().find(R"("bibles.usageDismissed": "[]")"), std::string::npos)
      << fixture_->prefs().fileText();
}

TEST_F(ReaderEditionTest, LinksSelectPagesOrDoNothingAndBackToTopReturns) {
  load(R"({"bibles.usageDismissed": "[\"C\"]"})");
  auto* button = Gtk::make_managed<BibleEditionInfoButton>(container());
  button->setMeta(catalog_.byAbbr("C")->meta());
  show(*button);
  click(button->button());
  click(find(*dialog(), "edition-info-page-0"));
  Gtk::Label* conditions = nullptr;
  for (Gtk::Widget* widget : testing::allWidgets(find(*dialog(), "edition-info-text"))) {
    // No break here: if there are several labels, the last one is kept.
    if (auto* label = dynamic_cast<Gtk::Label*>(widget)) conditions = label;
  }
  ASSERT_NE(conditions, nullptr);
  // The links are shown by their text alone, without the brackets or the targets.
  EXPECT_EQ(conditions->get_text(), "Read the rules or run first.");
  auto follow = [&](const char* uri) {
    gboolean handled = FALSE;
    // Raises the signal that GTK sends when a link is clicked and collects the handler's answer.
    // TRUE keeps the label from opening the address itself.
    g_signal_emit_by_name(conditions->gobj(), "activate-link", uri, &handled);
    settle();
    return handled;
  };
  // The link targets are numbers in the order of the text: "0" is the rules, "1" the javascript
  // link. The second is reported as handled, yet the footer shows that the dialog is still on the
  // conditions.
  EXPECT_TRUE(follow("1")) << "the label never opens a link itself";
  EXPECT_TRUE(testing::shownInTree(find(*dialog(), "edition-info-got-it"))) << "javascript: does nothing";
  EXPECT_TRUE(follow("0"));
  EXPECT_FALSE(testing::findLabels(*dialog(), "No resale.").empty()) << "page:rules selects the page";

  // The long page scrolls; "Back to top" shows once scrolled and brings it back.
  Gtk::Widget& top = find(*dialog(), "edition-info-back-to-top");
  EXPECT_FALSE(top.get_visible());
  click(find(*dialog(), "edition-info-page-2"));
  settle();
  auto adjustment = find<Gtk::ScrolledWindow>(*dialog(), "edition-info-body").get_vadjustment();
  // Upper minus page size is the furthest the view can scroll. If it were 0, the steps below would
  // prove nothing.
  ASSERT_GT(adjustment->get_upper() - adjustment->get_page_size(), 0) << "the notes are longer than the view";
  EXPECT_TRUE(find(*dialog(), "edition-info-fade").get_visible());
  adjustment->set_value(200);
  settle();
  ASSERT_TRUE(top.get_visible());
  click(top);
  // The way back to the top may take several turns of the loop, so the test waits for the value 0
  // and does not read it right after the click.
  ASSERT_TRUE(testing::pumpUntil([&] { return adjustment->get_value() == 0; }, turn()));
  settle();
  EXPECT_FALSE(top.get_visible());
}

TEST_F(ReaderEditionTest, TheDialogIsAsTallAsItsContentUpToTheBodysCap) {
  load();
  auto* button = Gtk::make_managed<BibleEditionInfoButton>(container());
  button->setMeta(catalog_.byAbbr("C")->meta());
  show(*button);
  click(button->button());
  ASSERT_NE(dialog(), nullptr);
  auto& body = find<Gtk::ScrolledWindow>(*dialog(), "edition-info-body");
  // What the body holds, as tall as it wants to be at the body's width.
  auto contentHeight = [&] {
    // GTK puts a child that cannot scroll by itself into a viewport, so the content is the child's
    // child.
    Gtk::Widget* content = dynamic_cast<Gtk::Bin&>(*body.get_child()).get_child();
    int minimum = 0;
    int natural = 0;
    // Wrapped text grows taller as it gets narrower, so the height is asked for at the width the
    // body really has.
    content->get_preferred_height_for_width(body.get_allocated_width(), minimum, natural);
    return natural;
  };
  ASSERT_TRUE(testing::shownInTree(find(*dialog(), "edition-info-got-it"))) << "the notice, with its footer";
  // Two pixels of tolerance. A body much taller than its content would show empty space, and a
  // shorter one would scroll.
  EXPECT_NEAR(body.get_allocated_height(), contentHeight(), 2) << "short conditions: no empty space, no scrolling";
  EXPECT_LT(dialog()->get_allocated_height(), 350);

  click(find(*dialog(), "edition-info-page-2"));  // the long notes
  settle();
  EXPECT_GT(contentHeight(), 520);
  // The notes want more than 520, so the body stops at exactly 520 and the rest is reached by
  // scrolling.
  EXPECT_EQ(body.get_allocated_height(), 520);
  // The window is 700 high, so the whole dialog, footer and header included, has to stay below
  // 652.
  EXPECT_LT(dialog()->get_allocated_height(), 700 - 48);
}

TEST_F(ReaderEditionTest, TheButtonFollowsWhatTheEditionHasToShow) {
  load();
  auto* button = Gtk::make_managed<BibleEditionInfoButton>(container());
  show(*button);
  EXPECT_FALSE(button->button().get_visible()) << "no edition: an empty box";
  BibleMeta nameOnly = catalog_.byAbbr("A")->meta();
  button->setMeta(nameOnly);
  // A name alone makes the button appear, but it gives the dialog nothing to show, so the button
  // stays insensitive and has no tooltip.
  EXPECT_TRUE(button->button().get_visible());
  EXPECT_FALSE(button->button().get_sensitive());
  EXPECT_FALSE(button->button().get_has_tooltip());
  BibleMeta blankUsage = nameOnly;
  // Conditions made of spaces count as none. It is the author that makes the button usable, and
  // the tooltip is the general one, not "Usage limits".
  blankUsage.usageConditions = "   ";
  blankUsage.author = "Someone";
  button->setMeta(blankUsage);
  EXPECT_TRUE(button->button().get_sensitive());
  EXPECT_EQ(button->button().get_tooltip_text(), "About this Bible") << "blank conditions: the info icon";
}

}  // namespace
}  // namespace lumenar
