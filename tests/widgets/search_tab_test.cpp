// The search tab's body in a real window over a small data folder, with a
// backend whose searches the test answers: running from the field, the
// summary line, the title, the focus, the history walk with its buttons and
// keys, the options row's menus on click and on hover, the flag chips, the
// scope button and its picker with the panel's place, what a failed catalog
// shows, and the catalog's skipped files on the standalone pages.

#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/base/utf16.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/reader/screens/reader_screen.h"
#include "features/search/providers/search_providers.h"
#include "features/search/screens/search_screen.h"
#include "features/search/screens/search_tab_view.h"
#include "features/search/widgets/copy_typography_button.h"
#include "features/search/widgets/search_reference_list.h"
#include "features/search/widgets/search_results_view.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "features/tracker/screens/tracker_placeholder_screen.h"
#include "features/search/search_fixture.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::editionDocument;
using testing::find;
using testing::outcomeOf;
using testing::ScriptedBackend;
using testing::SearchWorld;

// Drives the search tab through real pointer and keyboard events and checks what its widgets,
// session and title show. In the fixture, open() builds the provider container, the tab and its
// window; type(), key() and click() act on them and then settle(). A search that starts is
// recorded in backend_->requests and stays under way until the test calls answer(), which makes
// the state between start and outcome observable. Application tasks run only when loop_ is
// drained, so each check has to follow a settle or a pump. The last test builds its own world and
// window for each page and needs no fixture.
constexpr std::int64_t kGen1_1 = 1001001;
// A key packs book, chapter and verse as book * 1000000 + chapter * 1000 + verse: 43 * 1000000 + 3
// * 1000 + 16 = 43003016.
constexpr std::int64_t kJohn3_16 = 43003016;

// Members are destroyed in reverse order of declaration, so the window goes before the container,
// and the container before the loop and the world it was built on. Keep that order when adding a
// member.
class SearchTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    // Once GTK is up: made before, it would find no screen to style.
    stylesheet_.emplace();
    world_.addEdition("bible.kjv.ormax", editionDocument("KJV", "en",
                                                              "1:1:1 In the beginning\n2:1:1 Now these are the names\n"
                                                              "3:1:1 And the LORD called\n43:3:16 For God so loved\n"));
  }
  // The tab in the window was built on *container_, so the window has to go first. Resetting an
  // empty pointer does nothing, so a test may call this itself and let the framework call it
  // again.
  void TearDown() override {
    shown_.reset();
    container_.reset();
  }

  // Without a catalog the world supplies its own, read from its data folder. Without a results
  // maker the tab shows a plain SearchReferenceList, which the tests reach through resultsPane().
  // Set locale_ and any preferences before the call, since the overrides are built here.
  SearchTabView& open(std::optional<AsyncValue<BibleCatalog>> catalog = std::nullopt, int width = 1100,
                      SearchResultsPaneMaker results = {}) {
    stylesheet_->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
    std::vector<Override> overrides = world_.overrides(locale_, std::move(catalog));
    overrides.push_back(overrideWith(searchBackendProvider, std::shared_ptr<SearchBackend>(backend_)));
    // Makes the workspace start with a search tab, so that the first tab's id, read below, belongs
    // to the view under test.
    overrides.push_back(overrideWith(workspaceFirstTabKindProvider, WorkspaceTabKind::search));
    container_ = std::make_unique<Container>(loop_, std::move(overrides));
    tabId_ = container_->read(workspaceTabsProvider).tabsById.front().id;
    tab_ = Gtk::make_managed<SearchTabView>(*container_, tabId_, std::move(results));
    // The stack wraps the tab to hold what is layered over it, such as the drop-down panels;
    // lookups for those therefore start at the toplevel and not at the tab.
    auto* stack = Gtk::make_managed<LayerStack>(*tab_);
    shown_ = std::make_unique<testing::TestWindow>(*stack, width, 700);
    shown_->show(turn());
    // The window must be active before the focus checks mean anything.
    shown_->activate();
    settle();
    return *tab_;
  }

  // Handed to the harness's pumps so that the application's queued tasks run between toolkit
  // events; without it a provider change would never reach the widgets.
  std::function<void()> turn() {
    return [this] { loop_.drain(); };
  }
  void settle() {
    // One round is not enough when a drained task changes a widget and the next frame queues
    // further work, so events, tasks and a frame are gone through three times.
    for (int i = 0; i < 3; ++i) {
      testing::pumpPending(turn());
      shown_->nextFrame(turn());
    }
  }
  Gtk::Entry& query() { return tab_->omnibox().queryField(); }
  // Replaces the whole text instead of adding to it: type("l") and then type("lo") leaves "lo".
  // The field takes the focus first, so a following key() goes to it.
  void type(const std::string& text) {
    query().grab_focus();
    query().set_text(text);
    settle();
  }
  void key(guint keyval, guint modifiers = 0) {
    testing::Keyboard(*shown_).tap(keyval, modifiers);
    settle();
  }
  void click(Gtk::Widget& widget) {
    testing::Pointer(*shown_).click(widget);
    settle();
  }
  // Answers the newest search.
  void answer(std::vector<std::int64_t> keys, std::int64_t occurrences = 0) {
    SearchOutcome outcome = outcomeOf(std::move(keys));
    // The summary rounds this to two decimals: 1234567 microseconds show as "1.23 sec.".
    outcome.elapsed = std::chrono::microseconds(1234567);
    outcome.keywordOccurrences = occurrences;
    // Needs at least one search to have started: with nothing pending, size() - 1 would wrap round
    // to a huge index.
    backend_->answer(backend_->pending.size() - 1, std::move(outcome));
    settle();
  }
  // Gives std::nullopt when the tab has no title of its own and also when no tab has the id; the
  // two look the same to the caller.
  std::optional<std::string> title() {
    for (const auto& tab : container_->read(workspaceTabsProvider).tabsById) {
      if (tab.id == tabId_) return tab.title;
    }
    return std::nullopt;
  }
  // The names the tests expect are "placeholder" before a search, "results" with hits and
  // "noMatches" without.
  std::string visibleResultsChild() {
    Gtk::Stack& area = find<Gtk::Stack>(shown_->content(), "search-results-area");
    return area.get_visible_child_name();
  }
  static std::string childText(Gtk::Button& button) {
    // A button whose child is not a label gives an empty string, so a comparison fails with a
    // readable message instead of a crash.
    auto* label = dynamic_cast<Gtk::Label*>(button.get_child());
    return label ? std::string(label->get_text()) : std::string();
  }
  // The widget's box in the window's coordinates.
  Gdk::Rectangle boxOf(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
    return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
  }
  // Null means that no panel is open, which is how the tests tell that a menu or the picker has
  // closed.
  Gtk::Widget* panel() { return testing::findByName(*shown_->content().get_toplevel(), "search-drop-down-panel"); }
  // For widgets that must be there. It throws with the missing name, where panel() returns null
  // for the test to judge.
  Gtk::Widget& inWindow(const std::string& name) {
    Gtk::Widget* widget = testing::findByName(*shown_->content().get_toplevel(), name);
    if (!widget) throw testing::MissingWidget(name);
    return *widget;
  }

  std::optional<AppThemeStylesheet> stylesheet_;
  SearchWorld world_;
  // None: the language follows "ui.locale".
  std::optional<AppLocale> locale_ = AppLocale::en;
  // Declared before container_, which is built on it and so has to be destroyed first.
  ManualEventLoop loop_;
  // Shared with the provider override, so the test can read requests and give answers while the
  // tab is using the same backend.
  std::shared_ptr<ScriptedBackend> backend_ = std::make_shared<ScriptedBackend>();
  std::unique_ptr<Container> container_;
  std::unique_ptr<testing::TestWindow> shown_;
  // Not owned here: the widget is managed by its parent, so the pointer is good only while shown_
  // holds the window.
  SearchTabView* tab_ = nullptr;
  int tabId_ = 0;
};

TEST_F(SearchTabTest, EnterRunsTheSearchAndTheTabShowsItsOutcome) {
  open();
  EXPECT_EQ(visibleResultsChild(), "placeholder");
  EXPECT_EQ(find<Gtk::Label>(shown_->content(), "search-placeholder-text").get_text(), "Type a search to see results");
  EXPECT_TRUE(query().has_focus()) << "a new search tab takes the caret";

  // The padding tells the texts apart: the request keeps the spaces, while the title and the
  // summary line show the trimmed word.
  type("  loved ");
  key(GDK_KEY_Return);
  ASSERT_EQ(backend_->requests.size(), 1u);
  EXPECT_EQ(backend_->requests[0].query, u"  loved ") << "the backend gets the text as typed";
  EXPECT_EQ(backend_->requests[0].editionAbbr, "KJV");
  EXPECT_FALSE(tab_->omnibox().runButton().get_sensitive()) << "no second run while one is under way";

  answer({kGen1_1, kJohn3_16}, 3);
  EXPECT_EQ(tab_->summaryLine().plainText(), "2 verses found (3 keyword occurrences) in 1.23 sec.: loved");
  EXPECT_EQ(title(), "loved");
  EXPECT_EQ(visibleResultsChild(), "results");
  auto& list = dynamic_cast<SearchReferenceList&>(tab_->resultsPane());
  // rfind with a start of 0 can match only at the front, so this tests the prefix. Row 1 is the
  // second key that was answered.
  EXPECT_EQ(list.rowText(1).rfind("John 3:16", 0), 0u) << list.rowText(1);
  EXPECT_TRUE(list.list().rowsArea().has_focus()) << "Enter with hits moves the focus into the results";
  // The first hit is selected without any click.
  EXPECT_TRUE(tab_->session().state().selection.selectedInternalKeys.contains(kGen1_1));
  EXPECT_TRUE(tab_->omnibox().runButton().get_sensitive());
}

// While a search runs the rows shown are still the last search's: assistive
// tools read the results list as busy, and are told when it is and when it
// is done.
TEST_F(SearchTabTest, TheResultsListIsBusyWhileASearchRuns) {
  // The busy state is read from the list inside SearchResultsView, so this test asks for that pane
  // instead of the default one.
  open(std::nullopt, 1100, makeSearchResultsViewPane);
  type("loved");
  key(GDK_KEY_Return);
  answer({kGen1_1, kJohn3_16});
  auto& view = dynamic_cast<SearchResultsView&>(tab_->resultsPane().widget());
  AtkObject* list = gtk_widget_get_accessible(GTK_WIDGET(view.panel().list().rowsArea().gobj()));
  const auto busy = [list] {
    // The call returns a new reference to the state set, which has to be released after the check.
    AtkStateSet* states = atk_object_ref_state_set(list);
    const bool in = atk_state_set_contains_state(states, ATK_STATE_BUSY);
    g_object_unref(states);
    return in;
  };
  std::vector<std::string> told;
  // The plus sign turns the lambda into a plain function pointer, as the C signal needs. Such a
  // lambda cannot capture, so the vector travels as user data.
  const auto tell = +[](AtkObject*, const gchar*, gboolean on, gpointer data) {
    static_cast<std::vector<std::string>*>(data)->push_back(on ? "busy" : "done");
  };
  // Connected after the first search is answered, so the vector records the second search alone.
  // The detail "busy" keeps other state changes out.
  const gulong heard = g_signal_connect(list, "state-change::busy", G_CALLBACK(tell), &told);
  EXPECT_FALSE(busy());

  tab_->runSearch();
  settle();
  EXPECT_TRUE(busy()) << "the rows are the last search's while the new one runs";
  answer({kJohn3_16});
  EXPECT_FALSE(busy());
  EXPECT_EQ(told, (std::vector<std::string>{"busy", "done"}));
  // The window and its list live until TearDown, longer than the local vector the handler writes
  // to, so the handler must go first.
  g_signal_handler_disconnect(list, heard);
}

TEST_F(SearchTabTest, ABlankQueryAndAQueryWithoutHitsSayNoVersesMatched) {
  open();
  type("loved");
  key(GDK_KEY_Return);
  answer({kJohn3_16});
  // The title has to be set here, or its loss after the blank query would prove nothing.
  ASSERT_EQ(title(), "loved");

  type("   ");
  key(GDK_KEY_Return);
  answer({});
  EXPECT_EQ(visibleResultsChild(), "noMatches");
  EXPECT_EQ(find<Gtk::Label>(shown_->content(), "search-no-matches").get_text(), "No verses matched.");
  EXPECT_EQ(title(), std::nullopt) << "a blank query gives the tab its default label";
  EXPECT_TRUE(query().has_focus()) << "no hits: the caret returns to the field";
  // The caret stands after the three blanks, at the end of the text.
  EXPECT_EQ(query().get_position(), 3);
}

TEST_F(SearchTabTest, TheHistoryIsWalkedWithAltArrowsAndTheButtonsFollowWithEachFramesOptions) {
  open();
  Gtk::Button& back = tab_->omnibox().backButton();
  Gtk::Button& forward = tab_->omnibox().forwardButton();
  type("light");
  key(GDK_KEY_Return);
  answer({kGen1_1});
  // A single search makes a single history frame, with nothing on either side to walk to.
  EXPECT_FALSE(back.get_sensitive());
  EXPECT_FALSE(forward.get_sensitive());

  // The second search runs with "Ignore case" turned off.
  Gtk::ToggleButton& ignoreCase = tab_->omnibox().optionsEditor().flagChip(SearchOptionFlag::ignoreCase);
  // Read instead of assumed, so the checks below hold whichever way the option is set by default.
  const bool caseBefore = ignoreCase.get_active();
  type("darkness");
  // No Enter follows the typing: the click on the chip alone starts the search, with the new text
  // and the flipped option in one request.
  click(ignoreCase);
  answer({kJohn3_16});
  ASSERT_EQ(backend_->requests.size(), 2u) << "a changed option reruns the query in the field";
  EXPECT_EQ(backend_->requests[1].options.ignoreCase, !caseBefore);
  EXPECT_TRUE(back.get_sensitive());
  EXPECT_FALSE(forward.get_sensitive());

  // The click moved the pointer to the chip, so the focus is put back in the field before the Alt
  // keys are sent.
  query().grab_focus();
  key(GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_EQ(query().get_text(), "light");
  EXPECT_EQ(ignoreCase.get_active(), caseBefore) << "the frame's own options come back";
  EXPECT_EQ(title(), "light");
  EXPECT_FALSE(back.get_sensitive());
  EXPECT_TRUE(forward.get_sensitive());
  // A second step back from the first frame must leave everything as it is.
  key(GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_EQ(query().get_text(), "light") << "nothing before the first frame";

  click(forward);
  EXPECT_EQ(query().get_text(), "darkness");
  EXPECT_EQ(ignoreCase.get_active(), !caseBefore);
  EXPECT_EQ(backend_->requests.size(), 2u) << "walking never searches again";
}

// Every keystroke updates the options row: a chip whose text stays keeps
// its label widget rather than building a new one each time.
TEST_F(SearchTabTest, AFlagChipKeepsItsLabelWidgetWhileTyping) {
  open();
  Gtk::ToggleButton& ignoreCase = tab_->omnibox().optionsEditor().flagChip(SearchOptionFlag::ignoreCase);
  // Only the address is compared later on. The old label is not read again, so a replaced one
  // shows up as a failed comparison.
  const Gtk::Widget* label = ignoreCase.get_child();
  ASSERT_NE(label, nullptr);
  type("l");
  type("lo");
  type("lov");
  EXPECT_EQ(ignoreCase.get_child(), label);
  EXPECT_EQ(childText(ignoreCase), "Ignore case");
  EXPECT_EQ(ignoreCase.get_tooltip_text(), "Ignore case");
}

TEST_F(SearchTabTest, EscapeRestoresTheCommittedQueryOnlyAfterAnEdit) {
  open();
  type("light");
  key(GDK_KEY_Escape);
  EXPECT_EQ(query().get_text(), "light") << "before the first search Escape does nothing";
  key(GDK_KEY_Return);
  answer({kGen1_1});
  // "light" was committed by the Enter above, while this text is only a draft. Escape drops the
  // draft without a new search, so the request count stays at 1.
  type("lightning");
  key(GDK_KEY_Escape);
  EXPECT_EQ(query().get_text(), "light");
  EXPECT_EQ(backend_->requests.size(), 1u);
}

TEST_F(SearchTabTest, TheOptionMenusSetCombineAndAffixOnClick) {
  open();
  type("loved");
  key(GDK_KEY_Return);
  answer({kJohn3_16});
  SearchOptionsEditor& editor = tab_->omnibox().optionsEditor();
  struct Case {
    Gtk::Button* button;
    std::string item;
    std::function<bool(const TextSearchOptions&)> applied;
  };
  // Each row has to change a value, since picking the current one runs nothing. The affix
  // therefore goes to suffix and then back to full, which also leaves full chosen for the check
  // after the loop.
  const std::vector<Case> cases = {
      {&editor.combineButton(), "search-combine-item-2",
       [](const TextSearchOptions& o) { return o.combine == SearchCombine::phrase; }},
      {&editor.affixButton(), "search-affix-item-3",
       [](const TextSearchOptions& o) { return o.affix == SearchAffix::suffix; }},
      {&editor.affixButton(), "search-affix-item-0",
       [](const TextSearchOptions& o) { return o.affix == SearchAffix::full; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::size_t before = backend_->requests.size();
    click(*c.button);
    ASSERT_NE(panel(), nullptr) << "a click opens the menu";
    click(inWindow(c.item));
    EXPECT_EQ(panel(), nullptr) << "a choice closes the menu";
    ASSERT_EQ(backend_->requests.size(), before + 1);
    EXPECT_TRUE(c.applied(backend_->requests.back().options));
    // Ends the search this choice started, so that the next row begins with none under way.
    answer({kJohn3_16});
  }
  EXPECT_EQ(childText(editor.combineButton()), "Exact phrase");

  // The value already chosen closes the menu and runs nothing.
  const std::size_t before = backend_->requests.size();
  click(editor.affixButton());
  click(inWindow("search-affix-item-0"));
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(backend_->requests.size(), before);

  // A press outside closes an open menu; a second click does too.
  click(editor.combineButton());
  ASSERT_NE(panel(), nullptr);
  click(query());
  EXPECT_EQ(panel(), nullptr);
  click(editor.combineButton());
  click(editor.combineButton());
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(SearchTabTest, WithHoverOpeningTheMenusFollowThePointer) {
  open();
  // Switched on after the tab is open, so the options row must pick up the change while it is
  // live.
  container_->notifier(searchOptionsOpenOnHoverProvider).setOpenOnHover(true);
  settle();
  SearchOptionsEditor& editor = tab_->omnibox().optionsEditor();
  // One pointer serves the whole test because each step depends on where the last one left it:
  // going from one button to the next is what swaps the menus.
  testing::Pointer pointer(*shown_);
  pointer.moveToCentre(editor.combineButton());
  settle();
  ASSERT_NE(panel(), nullptr) << "hovering opens the menu";
  EXPECT_NE(testing::findByName(*panel(), "search-combine-item-0"), nullptr);
  pointer.moveToCentre(editor.affixButton());
  settle();
  ASSERT_NE(panel(), nullptr);
  EXPECT_NE(testing::findByName(*panel(), "search-affix-item-0"), nullptr) << "the next menu replaces the first";
  EXPECT_EQ(editor.menuClaim().activeMenu, SearchOptionsMenuKind::affix);
  pointer.moveToCentre(query());
  // The menu closes after a delay and not at once, so the test waits for it. After two seconds the
  // wait gives up and the next line reports the failure.
  testing::pumpUntil([&] { return panel() == nullptr; }, turn(), std::chrono::seconds(2));
  EXPECT_EQ(panel(), nullptr) << "leaving closes it shortly after";

  // With a blank query a chosen value is stored, nothing runs.
  pointer.moveToCentre(editor.combineButton());
  settle();
  click(inWindow("search-combine-item-1"));
  EXPECT_EQ(tab_->session().state().textOptions.combine, SearchCombine::inOrder);
  // This test types nothing, so the list must be empty from start to end.
  EXPECT_TRUE(backend_->requests.empty());
}

TEST_F(SearchTabTest, TheScopeButtonFollowsTheQueryAndThePickerRewritesIt) {
  open();
  SearchScopeButton& scope = tab_->omnibox().optionsEditor().scopeButton();
  auto label = [&] { return childText(scope); };
  EXPECT_EQ(label(), "Scope: whole Bible");
  // The label follows the text in the field, before Enter has committed it.
  type("love @NT");
  EXPECT_EQ(label(), "Scope: NT");
  key(GDK_KEY_Return);
  answer({kJohn3_16});

  click(scope);
  ASSERT_NE(panel(), nullptr);
  EXPECT_TRUE(tab_->session().state().scopeOverlayExpanded);
  click(inWindow("search-scope-preset-ot"));
  // Only the scope term is swapped; the word before it stays.
  EXPECT_EQ(query().get_text(), "love @OT");
  ASSERT_EQ(backend_->requests.size(), 2u) << "a committed pick in a tab that searched runs at once";
  EXPECT_EQ(backend_->requests[1].query, u"love @OT");
  answer({kGen1_1});

  // A sweep from Genesis across Exodus to Leviticus picks the three books.
  click(inWindow("search-scope-preset-all"));
  // Going back to the whole Bible first clears the old scope, so the sweep below starts with no
  // single book chosen.
  answer({kGen1_1});
  testing::Pointer pointer(*shown_);
  pointer.moveToCentre(inWindow("search-scope-book-1"));
  pointer.press();
  pointer.moveToCentre(inWindow("search-scope-book-2"));
  pointer.moveToCentre(inWindow("search-scope-book-3"));
  pointer.release();
  settle();
  const std::string swept = query().get_text();
  EXPECT_EQ(label(), "Scope: Gen, Ex, Lev");
  // The button lists the books one by one, while the query joins neighbours into a range: books 1,
  // 2 and 3 become Gen-Lev.
  EXPECT_EQ(swept, "love @Gen-Lev");
  EXPECT_EQ(backend_->requests.back().query, utf8ToUtf16(swept));

  // Any button picks: a sweep with the right button deselects Exodus and
  // Leviticus again, from the chosen Exodus on.
  pointer.moveToCentre(inWindow("search-scope-book-2"));
  // The state of the first chip decides what a sweep does. Exodus is chosen, so this one
  // deselects: of 1, 2 and 3 only 1 is left.
  pointer.press(3);
  pointer.moveToCentre(inWindow("search-scope-book-3"));
  pointer.release(3);
  settle();
  EXPECT_EQ(label(), "Scope: Gen");
  EXPECT_EQ(backend_->requests.back().query, u"love @Gen") << "the sweep commits once, at its release";
  pointer.moveToCentre(inWindow("search-scope-book-43"));
  // Press and release on the same chip make a sweep of one book. John is added to Genesis, and as
  // the two are not neighbours they stay separate.
  pointer.press(2);
  pointer.release(2);
  settle();
  EXPECT_EQ(label(), "Scope: Gen, Jn") << "the middle button too";

  click(query());
  EXPECT_EQ(panel(), nullptr) << "a press outside closes the picker";
  EXPECT_FALSE(tab_->session().state().scopeOverlayExpanded);
}

// An edition whose verses are still being read on a worker as the window
// opens: the tab's first frames do not wait for them on the loop, and once
// they are in, the picker dims the books the edition lacks.
TEST_F(SearchTabTest, TheTabDoesNotReadAnUnreadEditionOnTheLoopAndDimsItsAbsentBooksOnceRead) {
  // With readOnFirstUse the verses stay unread until something asks for them, so bodyIsLoaded()
  // can show whether the tab did.
  const BibleCatalog lazy =
      BibleCatalog::loadFromBiblesDirectoryNow(world_.folder.path("bibles"), BibleBodies::readOnFirstUse);
  const OrmaxBible* edition = lazy.byAbbr("KJV");
  ASSERT_NE(edition, nullptr);
  open(AsyncValue<BibleCatalog>::withData(lazy));
  type("love");
  EXPECT_FALSE(edition->bodyIsLoaded()) << "the loop read the edition's verses";

  // This call does the reading, in place of a worker. The four verses are the four lines of the
  // document added in SetUp.
  EXPECT_EQ(edition->allVerses().size(), 4u);
  // Another keystroke makes the options row update now that the edition's books are known.
  type("loved");
  SearchScopeButton& scope = tab_->omnibox().optionsEditor().scopeButton();
  click(scope);
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(inWindow("search-scope-book-3").get_style_context()->has_class("unselectable"));
  EXPECT_TRUE(inWindow("search-scope-book-4").get_style_context()->has_class("unselectable"))
      << "Numbers is not in the edition";
}

// The toolkit hands on at most one motion a frame: a quick sweep comes as a
// jump from chip to chip, and still picks the chips between.
TEST_F(SearchTabTest, ASweepThatJumpsOverChipsPicksThemToo) {
  open();
  SearchScopeButton& scope = tab_->omnibox().optionsEditor().scopeButton();
  type("love");
  key(GDK_KEY_Return);
  answer({kJohn3_16});
  click(scope);
  ASSERT_NE(panel(), nullptr);
  testing::Pointer pointer(*shown_);
  pointer.moveToCentre(inWindow("search-scope-book-1"));
  pointer.press();
  // Straight from book 1 to book 3, with no motion over book 2; the result must equal that of the
  // sweep that stops on each chip.
  pointer.moveToCentre(inWindow("search-scope-book-3"));
  pointer.release();
  settle();
  EXPECT_EQ(childText(scope), "Scope: Gen, Ex, Lev");
  EXPECT_EQ(query().get_text(), "love @Gen-Lev");
}

// 360 wide, 4 below the button: on its left edge where that fits in the
// window, else with their right edges meeting. At 1100 the options row
// leaves room right of the button; at 900 and 640 it does not.
TEST_F(SearchTabTest, TheScopePanelHangsBelowTheButtonInsideTheWindow) {
  std::set<bool> alignments;
  for (int windowWidth : {1100, 900, 640}) {
    SCOPED_TRACE(windowWidth);
    open(std::nullopt, windowWidth);
    SearchScopeButton& scope = tab_->omnibox().optionsEditor().scopeButton();
    click(scope);
    ASSERT_NE(panel(), nullptr);
    const Gdk::Rectangle button = boxOf(scope);
    const Gdk::Rectangle picker = boxOf(inWindow("search-scope-picker"));
    EXPECT_EQ(picker.get_width(), 360);
    EXPECT_EQ(picker.get_y(), button.get_y() + button.get_height() + 4);
    // The panel must end 8 short of the window's right edge. At 1100 that is 1092, so a button
    // starting at 732 or less keeps the left edges together, and one further right has the right
    // edges meet.
    const bool alignLeft = button.get_x() + 360 <= windowWidth - 8;
    alignments.insert(alignLeft);
    if (alignLeft) {
      EXPECT_EQ(picker.get_x(), button.get_x());
    } else {
      EXPECT_EQ(picker.get_x() + 360, button.get_x() + button.get_width());
    }
    EXPECT_LE(picker.get_x() + 360, windowWidth - 8);
    click(query());
    // open() replaces container_ before shown_, so the old window has to be gone before the next
    // round.
    TearDown();
  }
  // The set holds true and false once each, so a size of 2 proves that neither branch above went
  // untested.
  EXPECT_EQ(alignments.size(), 2u) << "both placements were seen";
}

TEST_F(SearchTabTest, AFailedCatalogShowsItsBannerAndNoOptionsWithoutBooks) {
  // The banner puts its own wording in front of the message given here, "disk gone".
  open(AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(RuntimeError("disk gone")), "disk gone"));
  EXPECT_TRUE(find<Gtk::Widget>(shown_->content(), "search-catalog-banner").get_visible());
  EXPECT_EQ(tab_->bodyModel().catalogErrorBanner, "Could not load bundled Bibles: disk gone");
  EXPECT_FALSE(tab_->omnibox().optionsEditor().scopeButton().get_visible());
}

// The standalone search, reader and tracker pages show the files the catalog skipped
// under their title, and nothing while it skipped none.
// Tooltips and the names assistive tools read change with the interface's
// language at once, as the labels do: Brazilian Portuguese, then French,
// then English.
TEST_F(SearchTabTest, TooltipsAndAccessibleNamesFollowALiveLanguageSwitch) {
  locale_ = std::nullopt;
  // Has to be stored before open(), so that the tab comes up in Portuguese from its first frame.
  world_.prefs().setString("ui.locale", "pt_BR");
  open();
  // The results view puts it beside the selector; this tab's stand-in
  // results have none.
  SearchCopyTypographyButton copy(*container_, [] {});
  const auto said = [&] {
    std::vector<std::string> out;
    // The order of the names sets the order of the result, and the expected lists have to match
    // it.
    for (const char* name : {"search-run", "search-history-back", "search-history-forward", "edition-selector",
                             "search-copy-button", "search-copy-typography-menu"}) {
      Gtk::Widget* widget = testing::findByName(*shown_->content().get_toplevel(), name);
      if (widget == nullptr) widget = testing::findByName(copy, name);
      if (widget == nullptr) throw testing::MissingWidget(name);
      // Tooltip and accessible name are joined in one string, so one that keeps the old language
      // fails the comparison even if the other has changed.
      out.push_back(widget->get_tooltip_text() + " | " + widget->get_accessible()->get_name());
    }
    // The field has no tooltip in this check, just its accessible name, and comes last.
    out.push_back(query().get_accessible()->get_name());
    return out;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(said(), (Texts{"Fazer uma busca | Fazer uma busca", "Pesquisa anterior | Pesquisa anterior",
                           "Busca Seguinte | Busca Seguinte", "Bíblia | Bíblia", "Copiar | Copiar",
                           "Perfis tipográficos | Perfis tipográficos", "Termos de pesquisa, referências"}));
  EXPECT_EQ(childText(find<Gtk::Button>(shown_->content(), "search-scope-button")), "Escopo: bíblia inteira");

  // The same widgets are asked again without reopening the tab, so the texts must have changed in
  // place.
  container_->notifier(uiLocalePreferenceProvider).setPreference("fr");
  settle();
  EXPECT_EQ(said(), (Texts{"Lancer la recherche | Lancer la recherche", "Recherche précédente | Recherche précédente",
                           "Recherche suivante | Recherche suivante", "Bible | Bible", "Copier | Copier",
                           "Profils typographiques | Profils typographiques", "Termes de recherche, références"}));

  container_->notifier(uiLocalePreferenceProvider).setPreference("en");
  settle();
  EXPECT_EQ(said(), (Texts{"Run search | Run search", "Previous search | Previous search", "Next search | Next search",
                           "Bible | Bible", "Copy | Copy", "Typographic profiles | Typographic profiles",
                           "Search terms, references"}));
}

TEST(StandalonePagesTest, ShowTheCatalogsSkippedFiles) {
  LUMENAR_REQUIRE_GTK();
  using PageMaker = std::function<Gtk::Widget*(Container&)>;
  // The pages are built from functions because each one needs a fresh container: three pages, with
  // and without the broken file, make six rounds.
  const std::vector<std::pair<const char*, PageMaker>> pages = {
      {"search", [](Container& c) -> Gtk::Widget* { return Gtk::make_managed<SearchScreen>(c); }},
      {"reader", [](Container& c) -> Gtk::Widget* { return Gtk::make_managed<ReaderScreen>(c, nullptr); }},
      {"tracker", [](Container& c) -> Gtk::Widget* { return Gtk::make_managed<TrackerPlaceholderScreen>(c); }},
  };
  for (bool broken : {false, true}) {
    for (const auto& [name, make] : pages) {
      SCOPED_TRACE(std::string(name) + (broken ? " with a skipped file" : ""));
      SearchWorld world;
      world.addEdition("bible.kjv.ormax", editionDocument("KJV", "en", "1:1:1 In the beginning\n"));
      // The sound edition stays beside the broken file, so the catalog still loads and merely
      // skips one entry.
      if (broken) world.addEdition("bible.broken.ormax", "not a document");
      ManualEventLoop loop;
      Container container(loop, world.overrides());
      auto* stack = Gtk::make_managed<LayerStack>(*make(container));
      // Declared after the loop and the container, so the window is destroyed before either of
      // them at the end of each round.
      testing::TestWindow shown(*stack, 900, 600);
      shown.show([&] { loop.drain(); });
      testing::pumpPending([&] { loop.drain(); });
      // The banner is part of the page in both cases; only its visibility tells whether a file was
      // skipped.
      auto& banner = find<Gtk::Widget>(shown.content(), "catalog-load-issues-banner");
      EXPECT_EQ(banner.get_visible(), broken);
      if (broken) {
        const std::string text = find<Gtk::Label>(shown.content(), "catalog-load-issues-banner-text").get_text();
        EXPECT_EQ(text.rfind("Some files could not be loaded.", 0), 0u) << text;
        EXPECT_NE(text.find("bible.broken.ormax"), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace lumenar
