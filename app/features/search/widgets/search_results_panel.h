#pragma once

// The results list of a search tab: one row per hit on the kit's virtual
// list (only the rows in view are laid out, so 24,000 hits cost what a
// screenful does), a header strip in the wide layout with the sort cell, the
// parallel editions' column headers and the columns button, and the
// selection by pointer and keys. The panel keeps no selection of its own:
// it draws the one it is given and hands every new one to its owner.
//
//   SearchResultsPanel panel(callbacks);
//   panel.update(input);   // after every change of the tab's state
//
// A verse's notes show as raised markers in its text; a click on one opens
// the note in a popover, which closes when the list scrolls. Rows are named
// by verse key; the list goes back to the top only when the
// hits' keys or their order change.
//
// Assistive tools read the rows in view as list items named with their
// reference and texts, selected as drawn, focused where the keyboard is;
// activating one opens its hit in a reader, as its menu's "Read …" does. A
// row's note markers in view are buttons in it ("Note a") that open their
// note; the list is busy while a search runs. The
// menu key and Shift+F10 open the menu of the row under the keyboard; the
// header's cells are buttons, reached by Tab.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "core/search/search_backend.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/note_popover.h"
#include "core/widgets/virtual_list.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/models/result_list_selection.h"
#include "features/search/models/search_results_layout.h"
#include "features/search/widgets/result_row_text.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct SearchResultsPanelInput {
  std::shared_ptr<const std::vector<SearchHit>> hits = std::make_shared<const std::vector<SearchHit>>();
  // The effective book list of the searched edition.
  std::vector<BibleBook> books{};
  std::optional<BibleCatalog> catalog{};
  std::vector<std::string> displayedAbbrs{};
  std::string frameEditionAbbr{};
  std::optional<std::string> actionEditionAbbr{};
  ResultListSelection selection{};
  AppLocale locale = AppLocale::en;
  // A search is under way: the rows are those of the frame before it.
  bool searching = false;
};

struct SearchResultsPanelCallbacks {
  std::function<void(ResultListSelection)> onSelectionChanged;
  std::function<void()> onCopy;
  std::function<void(const SearchHit&)> onDoubleTapHit;
  // The hit and where the press landed, in the coordinates of `place`.
  std::function<void(const SearchHit&, Gtk::Widget& place, double x, double y)> onHitContextMenu;
  // Up on the first row: the query field takes the focus, caret at the end.
  std::function<void()> onLeaveToQuery;
  // What opening a hit is called ("Read Genesis 1"), none where a hit cannot
  // be opened; and opening it.
  std::function<std::optional<std::string>(const SearchHit&)> hitOpenLabel;
  std::function<void(const SearchHit&)> onOpenHit;
  std::function<void()> onCycleSort;
  std::function<void(const std::string&)> onActionEditionSelected;
  std::function<void(const std::string&)> onToggleDisplayedEdition;
};

class SearchResultsPanel : public Gtk::Box, private VirtualListDelegate, private VirtualListRowSemantics {
 public:
  explicit SearchResultsPanel(SearchResultsPanelCallbacks callbacks);
  ~SearchResultsPanel() override;

  void update(SearchResultsPanelInput input);

  // The owner's operations on the list.
  void focusList();
  bool listHasFocus();
  // Every shown key, anchor on the first, focus on the last; the list takes
  // the focus. Nothing without hits.
  void selectAll();
  void handleKeyboardMove(ResultListKeyboardNav nav, bool shift = false, bool controlOnly = false);
  int keyboardPageSize() const;
  void revealFocusedRow(std::optional<std::int64_t> key, bool downward);

  // The note markers a laid-out row shows, their boxes in the coordinates
  // of the rows area; none for a row not laid out.
  std::vector<ResultRowMarker> shownMarkers(std::size_t index) const;
  // The popover of the marker clicked last, while it is open.
  NotePopover* notePopover() const { return notePopover_; }

  // The parallel columns' side scroll: the edition cells of every row and
  // the middle of the header move together, the references stay.
  double columnsOffset() const;
  void setColumnsOffset(double offset);
  const ResultCellsBand& cellsBand() const { return geometry_.band; }

  const SearchResultsPanelInput& input() const { return input_; }
  bool wide() const { return geometry_.wide; }
  int columnWidth() const { return geometry_.columnWidth; }
  bool showColumnsButton() const;
  VirtualList& list() { return list_; }

 private:
  class RowLayout;
  friend class RowLayout;

  std::unique_ptr<VirtualListRowLayout> layOutRow(std::size_t index, int width, Gtk::Widget& list) override;

  std::string rowName(std::size_t index) const override;
  bool rowSelected(std::size_t index) const override;
  bool rowIsCursor(std::size_t index) const override;
  std::optional<std::string> rowActionName(std::size_t index) const override;
  void activateRow(std::size_t index) override;
  void moveCursorToRow(std::size_t index) override;
  std::vector<VirtualListRowPart> rowParts(std::size_t index) const override;
  void pressRowPart(std::size_t index, std::size_t part) override;
  bool openCursorMenu();

  void applySelection(ResultListSelection selection);
  void relayoutForWidth(int width);
  void rebuildHeader();
  Gtk::Button& headerCell(const std::string& name, int width, bool highlighted);
  void placeColumnsBar();
  void columnsScrolled();
  bool onScroll(GdkEventScroll* event);
  void showColumnsMenu();
  ResultsScrollView scrollView() const;
  void revealAttempt(std::int64_t key, int generation, bool downward, int attempt);

  bool onPress(GdkEventButton* event);
  bool onRelease(GdkEventButton* event);
  bool onMotion(GdkEventMotion* event);
  bool onKey(GdkEventKey* event);
  void endDrag();
  const SearchHit* hitAt(std::size_t index) const;
  // The marker under a point of the rows area, with its row.
  std::optional<std::pair<std::size_t, ResultRowMarker>> markerAtPoint(double x, double y) const;
  void openNotePopover(const ResultRowMarker& marker);

  SearchResultsPanelCallbacks callbacks_;
  SearchResultsPanelInput input_;
  std::vector<std::int64_t> visibleKeys_;
  // Where the header's cells and the rows' cells lie, for the rows' width.
  ResultColumnsGeometry geometry_{};
  int revealGeneration_ = 0;

  // The mouse drag from a press to its release.
  bool dragging_ = false;
  std::optional<int> dragAnchorIndex_;
  std::optional<int> dragLastIndex_;
  bool dragAdditive_ = false;
  std::optional<VerseKeySet> dragBaseKeys_;

  // The theme's colours as the rows area's style gives them, while it does.
  std::optional<ColorScheme> rowScheme_;
  // The rows the list holds laid out, each registered by its own layout.
  std::map<std::size_t, const RowLayout*> rowLayouts_;
  // A press on a marker opens its note when it is released on it too.
  std::optional<std::pair<std::size_t, std::int64_t>> pressedMarker_;
  NotePopover* notePopover_ = nullptr;

  Lifetime::Slot headerSync_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  std::vector<std::string> headerShows_;
  bool headerWide_ = true;
  int headerColumnWidth_ = 0;
  // The middle of the header, which follows the cells' side scroll.
  Gtk::ScrolledWindow* headerColumns_ = nullptr;
  std::vector<Gtk::Widget*> headerColumnCells_;
  VirtualList list_;
  ResultCellsBand columnsBarPlaced_{};
  bool syncingColumns_ = false;
  double drawnColumnsOffset_ = 0;
  Glib::RefPtr<Gtk::Adjustment> columns_;
  Gtk::Scrollbar columnsBar_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
