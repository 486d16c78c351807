#pragma once

// The scope button of a search tab and the picker that opens below it, as
// values: the button's label, the presets and the two testament columns of
// book chips, the press-and-sweep and Shift+press edits of the selection, and
// the panel's placement. The picker keeps no scope of its own: it starts from
// the selection that the query's "@" directives express, and every edit gives
// the query rewritten with the new directives.
//
// `books` is the effective book list of the tab's edition; `selectable`, when
// given, holds the uids of the books with verses in that edition.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/geometry.h"
#include "core/bible_catalog/effective_books.h"
#include "core/search/scope_directives.h"
#include "l10n/app_localizations.h"

namespace lumenar {

using SelectableBookUids = std::optional<std::vector<std::int64_t>>;

// The scope button is never narrower; nor is the panel.
inline constexpr double kScopeButtonMinWidth = 148;

// Whether the button shows at all: only with a book list.
inline bool scopeButtonVisible(BookListView books) { return !books.empty(); }

// The books whose uid is in the set, by sort order: their scope labels
// joined by ", " up to three, else the count and the word for books.
std::string booksDetailLabel(const AppLocalizations& l10n, const std::vector<std::int64_t>& uids, BookListView books);
// "whole Bible", "OT", "NT" or the books' detail.
std::string searchScopeText(const AppLocalizations& l10n, const SearchScopeSelection& selection, BookListView books);
// "Scope: " and the scope text.
std::string searchScopeButtonLabel(const AppLocalizations& l10n, const SearchScopeSelection& selection,
                                   BookListView books);

bool isScopeBookSelectable(std::int64_t uid, const SelectableBookUids& selectable);
// Never under the whole Bible; by testament for `ot` and `nt`; by the uids
// for `books`. A book that cannot be chosen never shows as chosen.
bool isScopeBookSelected(std::int64_t uid, const SearchScopeSelection& selection,
                         const SelectableBookUids& selectable);

// The selection of a preset: `all`, or a testament with the list's uids.
SearchScopeSelection scopePresetSelection(SearchScopeKind kind, BookListView books);

struct ScopePresetChip {
  SearchScopeKind kind = SearchScopeKind::all;
  std::string label{};
  bool selected = false;

  bool operator==(const ScopePresetChip&) const = default;
};

struct ScopeBookChip {
  std::int64_t uid = 0;
  std::u16string label{};
  bool selectable = true;
  bool selected = false;

  bool operator==(const ScopeBookChip&) const = default;
};

struct ScopeBookColumn {
  std::string title{};
  std::vector<ScopeBookChip> books{};

  bool operator==(const ScopeBookColumn&) const = default;
};

// What the open panel shows for a selection.
struct ScopePickerContent {
  std::vector<ScopePresetChip> presets{};
  // Uids 1 to 39, then 40 to 66, each in list order.
  ScopeBookColumn oldTestament{};
  ScopeBookColumn newTestament{};

  bool operator==(const ScopePickerContent&) const = default;
};

ScopePickerContent scopePickerContent(const AppLocalizations& l10n, const SearchScopeSelection& selection,
                                      BookListView books, const SelectableBookUids& selectable);

// The picker's edit state while its panel is open.
struct ScopePickerState {
  bool open = false;
  // The selection being edited; none until the panel opens.
  std::optional<SearchScopeSelection> draft{};
  // Where a Shift+press fills a range from.
  std::optional<std::int64_t> rangeAnchor{};
  bool dragging = false;
  // Whether the running sweep checks or unchecks the chips it passes.
  bool dragSelects = true;
  std::set<std::int64_t> dragVisited{};
  // The button's width when the panel opened; the button keeps it.
  std::optional<double> openButtonWidth{};

  bool operator==(const ScopePickerState&) const = default;
};

// The result of one pointer event or preset on the picker.
struct ScopePickerStep {
  ScopePickerState state{};
  // The query with the edited scope, when the selection was edited.
  std::optional<std::u16string> rewrittenQuery{};
  // The pick is committed: the tab may search.
  bool commit = false;
};

// Edits of one picker over the current query text. Each step starts from the
// draft while the panel is open, else from the query's own scope.
class ScopePickerEdits {
 public:
  ScopePickerEdits(std::u16string_view query, BookListView books, SelectableBookUids selectable)
      : query_(query), books_(books), selectable_(std::move(selectable)) {}

  // The selection the query's directives express.
  SearchScopeSelection committedSelection() const;
  // The draft while open, else the committed selection.
  SearchScopeSelection activeSelection(const ScopePickerState& state) const;

  // Opening: the draft starts from the query; 148 wide when the button has no
  // measured width. Nothing when already open.
  ScopePickerState open(const ScopePickerState& state, std::optional<double> buttonWidth) const;
  // Closing: a running sweep ends without committing; the query keeps what
  // was picked.
  static ScopePickerState close() { return ScopePickerState{}; }

  ScopePickerStep preset(const ScopePickerState& state, SearchScopeKind kind) const;
  // A press on a book chip; with Shift, a toggle (a range from the anchor
  // when there is one) that commits at once, else the start of a sweep that
  // gives the book the opposite of its state.
  ScopePickerStep bookPressed(const ScopePickerState& state, std::int64_t uid, bool shift) const;
  // Space on a book chip: the book toggled alone, or with extendRange (Shift
  // held) every book from the range anchor to it added; either way it
  // becomes the anchor and the pick is committed.
  ScopePickerStep bookToggled(const ScopePickerState& state, std::int64_t uid, bool extendRange) const;
  // The pointer enters a chip while a sweep runs.
  ScopePickerStep bookEntered(const ScopePickerState& state, std::int64_t uid) const;
  // The pressed pointer is released or cancelled: a sweep commits once.
  ScopePickerStep pointerReleased(const ScopePickerState& state) const;

 private:
  ScopePickerStep apply(ScopePickerState state, SearchScopeSelection selection) const;

  std::u16string query_;
  BookListView books_;
  SelectableBookUids selectable_;
};

// The panel's placement below the button, in logical pixels.
struct ScopeOverlayLayout {
  // The panel's left edge on the button's; otherwise their right edges meet.
  bool alignLeft = true;
  double offsetX = 0;
  double offsetY = 4;
  double width = 0;
  double maxHeight = 0;
  double booksMaxHeight = 0;
  double columnWidth = 0;

  bool operator==(const ScopeOverlayLayout&) const = default;
};

struct ScopeOverlayGeometry {
  // The button's box in window coordinates.
  double buttonX = 0;
  double buttonY = 0;
  double buttonWidth = 0;
  double buttonHeight = 0;
  double windowWidth = 0;
  double windowHeight = 0;
  // The three preset labels' text widths on one line, in preset order.
  double presetTextWidths[3] = {0, 0, 0};
};

ScopeOverlayLayout layoutScopeOverlay(const ScopeOverlayGeometry& geometry);

// A wrapping flow: the items of these widths laid left to right, `gap`
// apart; an item that would end past `available` starts a new row (an item
// wider than a row has one to itself). The number of items of each row.
std::vector<std::size_t> wrapIntoRows(const std::vector<double>& widths, double available, double gap);

// The points of the straight way from `from` to `to`, at most `step` apart:
// those after `from`, ending with `to` itself. The toolkit delivers at most
// one pointer motion a frame, so a quick sweep jumps over chips the pointer
// passed; the chips under these points are the ones passed, in order.
std::vector<Point> sweepPointsBetween(Point from, Point to, double step);

}  // namespace lumenar
