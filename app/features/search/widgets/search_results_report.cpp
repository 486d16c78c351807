/*
 * Turns the state of a search tab's results into text lines, so that a test can wait for a state
 * and find points to click. A timer rebuilds a state line and a places line from the live widgets,
 * and each is written only when it differs from the last one written. A draw handler on the rows
 * area adds a single line for the first painted rows, outside the timer's rhythm. The reporter is
 * handed to the view it reads and holds only references to the view and the container, so both
 * must outlive it.
 */
#include "features/search/widgets/search_results_report.h"

#include <gtkmm/label.h>
#include <gtkmm/scrollbar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/widgets/frame_callbacks.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/test_report.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/search/widgets/search_results_view.h"

namespace lumenar {

namespace {

constexpr unsigned kPollMs = 50;
constexpr std::size_t kReportedRows = 12;

// "0-2,5" for the positions 0, 1, 2 and 5.
std::string positionRuns(const std::vector<std::size_t>& positions) {
  // Expects ascending positions. For 0, 1, 2, 5 the inner loop takes j from 0 to 2 and writes
  // "0-2", then i restarts at 3 and writes "5". An empty list gives an empty string.
  std::string out;
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t j = i;
    while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
    if (!out.empty()) out += ",";
    out += std::to_string(positions[i]);
    if (j > i) out += "-" + std::to_string(positions[j]);
    i = j + 1;
  }
  return out;
}

// Appends to `out`, parents before children. An unmapped widget ends the descent, so labels inside
// hidden parts are left out.
void labelsIn(Gtk::Widget& root, std::vector<Gtk::Label*>& out) {
  if (!root.get_mapped()) return;
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) out.push_back(label);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) labelsIn(*child, out);
  }
}

class SearchResultsReporter {
 public:
  SearchResultsReporter(SearchResultsView& view, lumenar::Container& container, int tabId)
      : view_(view), container_(container), tabId_(tabId) {
    pollForTestReport(lifetime_, kPollMs, [this] { poll(); });
    // The first frame that paints result rows is reported as it is painted,
    // not at the next poll: the start-up benchmark times that line.
    lifetime_.connect(
        view_.panel().list().rowsArea().signal_draw(),
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          noteRowsDrawn();
          // False lets the other draw handlers run, so watching the signal doesn't keep the rows
          // from painting.
          return false;
        },
        false);
  }

 private:
  void write(const std::string& line) {
    writeTestReportLine("search-results", tabId_, line);
  }

  // Adds " name=x,y" after converting from the widget's own coordinates to its toplevel's. Without
  // a toplevel or a possible translation it adds nothing, so a missing name means there is no
  // point to click.
  static void addPoint(std::string& line, const std::string& name, Gtk::Widget& from, double x, double y) {
    Gtk::Widget* top = from.get_toplevel();
    int wx = 0;
    int wy = 0;
    if (top == nullptr ||
        !from.translate_coordinates(*top, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), wx, wy)) {
      return;
    }
    line += " " + name + "=" + std::to_string(wx) + "," + std::to_string(wy);
  }
  static void addCentre(std::string& line, const std::string& name, Gtk::Widget* widget) {
    if (widget == nullptr || !widget->get_mapped()) return;
    addPoint(line, name, *widget, widget->get_allocated_width() / 2.0, widget->get_allocated_height() / 2.0);
  }

  std::string tabs() {
    const WorkspaceTabsState state = container_.read(workspaceTabsProvider);
    std::string out;
    // The order comes from tabOrder, and an id without a matching tab is skipped. The active tab
    // ends in "*"; an untitled one keeps its colon with nothing after it.
    for (int id : state.tabOrder) {
      for (const WorkspaceTab& tab : state.tabsById) {
        if (tab.id != id) continue;
        if (!out.empty()) out += ",";
        out += std::string(workspaceTabKindName(tab.kind)) + ":" + tab.title.value_or("") +
               (id == state.activeTabId ? "*" : "");
      }
    }
    return out;
  }

  void noteRowsDrawn() {
    if (rowsPaintedReported_ || view_.panel().input().hits->empty() || view_.panel().list().laidOutRows().empty()) {
      return;
    }
    // Set before the write is scheduled, so another draw in between can't queue a second line. The
    // count is captured by value for the same reason: a later change of hits doesn't alter it.
    rowsPaintedReported_ = true;
    const std::size_t count = view_.panel().input().hits->size();
    // Called while the rows draw: the line is written as this frame ends.
    lifetime_.hold(afterThisFramePainted(view_.panel().list().rowsArea(),
                                         [this, count] { write("rows-painted hits=" + std::to_string(count)); }));
  }

  void poll() {
    SearchResultsPanel& panel = view_.panel();
    const SearchResultsPanelInput& input = panel.input();
    VirtualList& list = panel.list();
    std::vector<std::size_t> selected;
    std::optional<std::size_t> focus;
    // Walks the hits in order, which gives positionRuns its ascending input. Selected keys that
    // are not among the hits are not reported.
    for (std::size_t i = 0; i < input.hits->size(); ++i) {
      const std::int64_t key = (*input.hits)[i].internalKey;
      if (input.selection.selectedInternalKeys.contains(key)) selected.push_back(i);
      if (input.selection.focusInternalKey == key) focus = i;
    }
    std::vector<std::size_t> shown;
    for (const VirtualListRow& row : list.laidOutRows()) {
      // Half a pixel of tolerance keeps rows that merely touch an edge out. At scroll offset 100,
      // a row ending at 100 is not shown, while one ending at 101 is.
      if (row.offset + row.height > list.scrollOffset() + 0.5 &&
          row.offset < list.scrollOffset() + list.viewportHeight() - 0.5) {
        shown.push_back(row.index);
      }
    }
    std::string columns;
    for (const std::string& abbr : input.displayedAbbrs) columns += (columns.empty() ? "" : ",") + abbr;
    Gtk::Widget* hscroll = namedWidgetIn(panel, "search-results-columns-scrollbar");
    Gtk::Widget* header = namedWidgetIn(panel, "search-results-header");
    LayerStack* stack = LayerStack::find(view_);
    std::string toasts;
    std::string items;
    if (stack != nullptr) {
      for (Gtk::Widget* layer : stack->layers()) {
        std::vector<Gtk::Label*> labels;
        labelsIn(*layer, labels);
        // Decided for the whole layer: one toast widget in it sends all its labels to the toast
        // text, otherwise they become clickable items.
        const bool toast = namedWidgetIn(*layer, "copy-chord-pending-toast") != nullptr ||
                           namedWidgetIn(*layer, "copy-chord-success-toast") != nullptr;
        for (Gtk::Label* label : labels) {
          const std::string text = label->get_text();
          if (text.empty()) continue;
          if (toast) {
            toasts += (toasts.empty() ? "" : " / ") + text;
          } else {
            std::string name = text;
            // Places are separated by spaces, so a label "Copy verse" becomes item:Copy_verse and
            // stays one token.
            std::replace(name.begin(), name.end(), ' ', '_');
            addCentre(items, "item:" + name, label);
          }
        }
      }
    }
    // The side offset is cut to whole pixels, so a move from 12.2 to 12.9 alone writes no new
    // line.
    std::string line = "state wide=" + std::string(panel.wide() ? "1" : "0") +
                       " header=" + (header != nullptr && header->get_mapped() ? "1" : "0") +
                       " hscroll=" + (hscroll != nullptr && hscroll->get_visible() ? "1" : "0") +
                       " hoffset=" + std::to_string(static_cast<int>(panel.columnsOffset())) +
                       " columns=" + columns + " colw=" + std::to_string(panel.columnWidth()) +
                       " sel=" + positionRuns(selected) + " focus=" + (focus ? std::to_string(*focus) : "none") +
                       " shown=" + positionRuns(shown) + " popover=" + (panel.notePopover() ? "1" : "0") +
                       " toast=" + toasts + " | tabs=" + tabs() + " |";
    if (line != lastState_) {
      lastState_ = line;
      write(line);
    }

    // Another tab in front: nothing of this one can be clicked.
    if (!view_.get_mapped()) return;
    std::string places = "places";
    Gtk::DrawingArea& rows = list.rowsArea();
    std::size_t reported = 0;
    for (const VirtualListRow& row : list.laidOutRows()) {
      const double top = row.offset - list.scrollOffset();
      // A row counts here only if its middle is in view, unlike in `shown`, because the middle is
      // the point given. A 40 pixel row with its top at -30 has its middle at -10 and is skipped.
      if (top + row.height / 2 < 0 || top + row.height / 2 > list.viewportHeight() || reported == kReportedRows) continue;
      ++reported;
      addPoint(places, "row" + std::to_string(row.index), rows, 60, top + row.height / 2);
    }
    // Numbered afresh in each poll across all laid-out rows, so marker0 can be another marker
    // after a scroll.
    std::size_t marker = 0;
    for (const VirtualListRow& row : list.laidOutRows()) {
      for (const ResultRowMarker& m : panel.shownMarkers(row.index)) {
        addPoint(places, "marker" + std::to_string(marker++), rows, m.x + m.width / 2, m.y + m.height / 2);
      }
    }
    for (const std::string& abbr : input.displayedAbbrs) {
      addCentre(places, "col-" + abbr, namedWidgetIn(panel, "search-results-column-" + abbr));
    }
    addCentre(places, "columns", namedWidgetIn(panel, "search-results-columns"));
    addCentre(places, "sort", namedWidgetIn(panel, "search-results-sort"));
    if (Gtk::Widget* top = view_.get_toplevel()) {
      addCentre(places, "copy-menu", namedWidgetIn(*top, "search-copy-typography-menu"));
    }
    places += items;
    if (places != lastPlaces_) {
      lastPlaces_ = places;
      write(places);
    }
  }

  SearchResultsView& view_;
  lumenar::Container& container_;
  int tabId_;
  std::string lastState_;
  std::string lastPlaces_;
  bool rowsPaintedReported_ = false;
  // Declared last and therefore destroyed first, before the members that the callbacks registered
  // with it use.
  WidgetLifetime lifetime_;
};

}  // namespace

void reportSearchResultsWhenAsked(SearchResultsView& view, lumenar::Container& container, int tabId) {
  const char* asked = std::getenv("LUMENAR_TEST_SEARCH_REPORT");
  // A variable set to an empty string counts as not set.
  if (asked == nullptr || *asked == '\0') return;
  view.keepReporter(std::make_shared<SearchResultsReporter>(view, container, tabId));
}

}  // namespace lumenar
