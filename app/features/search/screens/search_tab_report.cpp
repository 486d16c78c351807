/*
 * Writes a search tab's condition as text lines to the test report, when an environment variable
 * asks for it. A reporter kept by the tab writes after the first painted frame, when the index of
 * the effective edition becomes ready, and when a poll finds something changed. Each poll first
 * gathers the centres of the mapped widgets, then the state line, and compares both with the texts
 * last written. Without the variable no reporter exists and nothing is polled.
 */
#include "features/search/screens/search_tab_report.h"

#include <gtkmm/window.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "core/base/utf16.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/test_report.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/search/providers/search_providers.h"
#include "features/search/widgets/search_reference_list.h"

namespace lumenar {

namespace {

constexpr unsigned kPollMs = 50;

const char* areaName(SearchResultsArea area) {
  switch (area) {
    case SearchResultsArea::placeholder:
      return "placeholder";
    case SearchResultsArea::noMatches:
      return "noMatches";
    case SearchResultsArea::nothing:
      return "nothing";
    case SearchResultsArea::results:
      return "results";
  }
  return "";
}

std::string labelOf(Gtk::Button& button) {
  // A button whose child is not a plain label gives an empty text.
  auto* label = dynamic_cast<Gtk::Label*>(button.get_child());
  return label ? std::string(label->get_text()) : std::string();
}

class SearchTabReporter {
 public:
  SearchTabReporter(SearchTabView& tab, lumenar::Container& container) : tab_(tab), container_(container) {
    lifetime_.afterFramePainted(tab_, [this] { write("first-frame"); });
    // The index is reported as it becomes ready, not at the next poll: the
    // start-up benchmark times that line.
    editionListener_ = container_.listen(
        searchEffectiveEditionAbbrProvider(tab_.tabId()),
        [this](const std::optional<std::string>& edition) { followReady(edition); }, ListenOptions::immediately());
    pollForTestReport(lifetime_, kPollMs, [this] { poll(); });
  }

 private:
  void write(const std::string& line) {
    writeTestReportLine("search-tab", tab_.tabId(), line);
  }

  std::string focusName() {
    auto* window = dynamic_cast<Gtk::Window*>(tab_.get_toplevel());
    // The toplevel is not a window while the tab is not placed in one; the focus then counts as
    // none.
    Gtk::Widget* focus = window ? window->get_focus() : nullptr;
    if (!focus) return "none";
    if (focus == &tab_.omnibox().queryField()) return "query";
    // The focus usually lies on a widget inside the pane, so ancestors are tested as well as the
    // pane itself.
    if (focus->is_ancestor(tab_.resultsPane().widget()) || focus == &tab_.resultsPane().widget()) return "results";
    return focus->get_name();
  }

  std::string menuName() {
    SearchOptionsEditor& editor = tab_.omnibox().optionsEditor();
    if (editor.combineMenu().isShown()) return "combine";
    if (editor.affixMenu().isShown()) return "affix";
    if (editor.scopeButton().dropDown().isShown()) return "scope";
    return "none";
  }

  std::string titleOf() {
    for (const WorkspaceTab& tab : container_.read(workspaceTabsProvider).tabsById) {
      // A tab without a title and a tab missing from the workspace both report an empty title.
      if (tab.id == tab_.tabId()) return tab.title.value_or("");
    }
    return "";
  }

  // "name=x,y" for the centre of the widget in window coordinates; nothing
  // while it is not shown.
  static void addCentre(std::string& line, const std::string& name, Gtk::Widget* widget) {
    if (!widget || !widget->get_mapped()) return;
    Gtk::Widget* top = widget->get_toplevel();
    int x = 0;
    int y = 0;
    // The middle of the widget is translated to the toplevel: a button of 80 by 30 placed at
    // 100,200 gives 140,215. When the translation fails the entry is left out.
    if (!widget->translate_coordinates(*top, widget->get_allocated_width() / 2, widget->get_allocated_height() / 2, x,
                                       y)) {
      return;
    }
    line += " " + name + "=" + std::to_string(x) + "," + std::to_string(y);
  }

  // The rows of an open popup menu of the window (the edition selector's):
  // "menurow<i>=x,y", "menulabel<i>=<its text, blanks as _>" and
  // "menucheck<i>=1" on the checked one.
  void addMenuRows(std::string& line) {
    LayerStack* stack = LayerStack::find(tab_);
    if (!stack) return;
    const std::vector<Gtk::Widget*> rows = allNamedWidgetsIn(*stack, "desktop-menu-row");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string index = std::to_string(i);
      addCentre(line, "menurow" + index, rows[i]);
      std::string text;
      if (auto* label = dynamic_cast<Gtk::Label*>(namedWidgetIn(*rows[i], "desktop-menu-label"))) text = label->get_text();
      // These three characters separate the entries of the line, so "A=B, C" becomes "A_B__C".
      // Going byte by byte is sound in UTF-8, where they never occur inside a longer character.
      for (char& c : text) {
        if (c == ' ' || c == '=' || c == ',') c = '_';
      }
      line += " menulabel" + index + "=" + text;
      // The mark is looked up as a widget, so an unchecked row gets no menucheck entry at all.
      if (namedWidgetIn(*rows[i], "desktop-menu-check")) line += " menucheck" + index + "=1";
    }
  }

  void pollLayout() {
    SearchOmnibox& bar = tab_.omnibox();
    SearchOptionsEditor& editor = bar.optionsEditor();
    std::string line = "layout";
    addCentre(line, "query", &bar.queryField());
    addCentre(line, "run", &bar.runButton());
    addCentre(line, "back", &bar.backButton());
    addCentre(line, "forward", &bar.forwardButton());
    addCentre(line, "combine", &editor.combineButton());
    addCentre(line, "affix", &editor.affixButton());
    addCentre(line, "case", &editor.flagChip(SearchOptionFlag::ignoreCase));
    addCentre(line, "accents", &editor.flagChip(SearchOptionFlag::ignoreAccents));
    addCentre(line, "punctuation", &editor.flagChip(SearchOptionFlag::ignorePunctuation));
    addCentre(line, "scope", &editor.scopeButton());
    addCentre(line, "edition", &bar.editionSelector());
    // Every open panel is asked for all the names below. A panel holds only its own items, and
    // addCentre skips the null that comes back for the rest.
    for (SearchDropDown* menu : {&editor.combineMenu(), &editor.affixMenu(), &editor.scopeButton().dropDown()}) {
      Gtk::Widget* panel = menu->panel();
      if (!panel) continue;
      for (int i = 0; i < 4; ++i) {
        addCentre(line, "combine" + std::to_string(i), namedWidgetIn(*panel, "search-combine-item-" + std::to_string(i)));
        addCentre(line, "affix" + std::to_string(i), namedWidgetIn(*panel, "search-affix-item-" + std::to_string(i)));
      }
      for (const char* preset : {"all", "ot", "nt"}) {
        addCentre(line, std::string("preset-") + preset, namedWidgetIn(*panel, std::string("search-scope-preset-") + preset));
      }
      for (int uid : {1, 2, 3, 4, 5, 40, 43, 66}) {
        addCentre(line, "book" + std::to_string(uid), namedWidgetIn(*panel, "search-scope-book-" + std::to_string(uid)));
      }
    }
    addMenuRows(line);
    // Positions are written only when one of them changed, so a still window adds no lines.
    if (line == lastLayout_) return;
    lastLayout_ = line;
    write(line);
  }

  void reportReady(const std::string& edition, const AsyncValue<bool>& ready) {
    // Each edition is reported once, and only with a settled value of true; a value that is still
    // loading does not count.
    if (readyReported_.contains(edition) || !ready.hasValue() || ready.isLoading() || !ready.value()) return;
    readyReported_.insert(edition);
    write("index-ready " + edition);
  }

  void followReady(const std::optional<std::string>& edition) {
    // Nothing to do for an edition already reported or already listened to. Going from A to B and
    // back to A before A was ready listens to A again, since listenedEdition_ is then B.
    if (!edition || readyReported_.contains(*edition) || listenedEdition_ == edition) return;
    listenedEdition_ = edition;
    // Assigning replaces the former subscription, so one edition is followed at a time.
    readyListener_ = container_.listen(
        searchIndexReadyProvider(*edition),
        [this, key = *edition](const AsyncValue<bool>& ready) { reportReady(key, ready); },
        ListenOptions::immediately());
  }

  void poll() {
    // The layout goes first, so when both changed in one poll its line precedes the state line.
    pollLayout();
    const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(tab_.tabId()));
    const SearchTabState& state = tab_.session().state();
    const TextSearchOptions& options = state.textOptions;
    std::string first;
    // Row 0 is asked for only when there is one.
    if (!state.visibleHits->empty()) first = tab_.resultsPane().rowText(0);
    // Short values are separated by blanks; free texts such as the query and the title may contain
    // blanks themselves and stand between bars. The closing bar shows where the last text ends,
    // even when it is empty.
    const std::string line =
        std::string("state area=") + areaName(tab_.bodyModel().results) +
        " rows=" + std::to_string(state.visibleHits->size()) +
        " back=" + (tab_.omnibox().backButton().get_sensitive() ? "1" : "0") +
        " forward=" + (tab_.omnibox().forwardButton().get_sensitive() ? "1" : "0") + " focus=" + focusName() +
        " menu=" + menuName() + " searching=" + (state.isSearching ? "1" : "0") + " edition=" + edition.value_or("") +
        " options=" + std::string(searchAffixName(options.affix)) + "," +
        std::string(searchCombineName(options.combine)) + "," +
        (options.ignoreCase ? "1" : "0") + (options.ignoreAccents ? "1" : "0") + (options.ignorePunctuation ? "1" : "0") +
        " | scope=" + labelOf(tab_.omnibox().optionsEditor().scopeButton()) + " | query=" +
        std::string(tab_.omnibox().queryField().get_text()) + " | title=" + titleOf() +
        " | summary=" + (tab_.summaryLine().get_visible() ? tab_.summaryLine().plainText() : "") + " | first=" + first +
        " | selector=" + (tab_.omnibox().editionSlot().get_visible() ? tab_.omnibox().editionSelector().effectiveAbbr() : "") +
        " | message=" + tab_.resultsMessage() + " |";
    // A state that comes and goes between two polls, 50 ms apart, may leave no line.
    if (line == last_) return;
    last_ = line;
    write(line);
  }

  SearchTabView& tab_;
  lumenar::Container& container_;
  std::set<std::string> readyReported_;
  std::optional<std::string> listenedEdition_;
  Subscription editionListener_;
  Subscription readyListener_;
  std::string last_;
  std::string lastLayout_;
  // Declared last and so destroyed first: the callbacks tied to it end before the members they
  // use.
  WidgetLifetime lifetime_;
};

}  // namespace

void reportSearchTabWhenAsked(SearchTabView& tab, lumenar::Container& container) {
  const char* asked = std::getenv("LUMENAR_TEST_SEARCH_REPORT");
  // A variable that is set but empty counts as not asked.
  if (!asked || !*asked) return;
  // The reporter holds a bare reference to the tab, so it is handed to the tab to keep.
  tab.keepWithTab(std::make_shared<SearchTabReporter>(tab, container));
}

}  // namespace lumenar
