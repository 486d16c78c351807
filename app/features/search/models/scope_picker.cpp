/*
 * Turns a scope selection into labels and chips, applies pointer and keyboard edits to it, and
 * computes the panel's geometry. An edit takes a state and returns a step with the next state,
 * since ScopePickerEdits itself never changes. Open copies the query's scope into the draft;
 * presses, sweeps and presets then replace the draft through apply, which also rewrites the query.
 * A sweep runs as bookPressed, bookEntered for the chips passed, then pointerReleased, and only
 * that last step commits it. The caller must carry the returned state from one step to the next.
 */
#include "features/search/models/scope_picker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/base/utf16.h"
#include "core/search/scope_selection.h"

namespace lumenar {

namespace {

constexpr std::size_t kMostBooksNamed = 3;

// The buffer holds the 20 digits of the largest 64-bit value; to_chars writes no terminator, hence
// the explicit end pointer.
std::string decimalDigits(std::size_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

bool contains(const std::vector<std::int64_t>& uids, std::int64_t uid) {
  return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

ScopeBookColumn columnOf(std::string title, BookListView books, std::int64_t firstUid, std::int64_t lastUid,
                         const SearchScopeSelection& selection, const SelectableBookUids& selectable) {
  ScopeBookColumn column{std::move(title), {}};
  for (const BibleBook& book : books) {
    // Both bounds are included. With the ranges 1 to 39 and 40 to 66 passed below, a book with a
    // uid above 66 appears in neither column.
    if (book.uid < firstUid || book.uid > lastUid) continue;
    column.books.push_back({book.uid, preferredBookScopeLabel(book), isScopeBookSelectable(book.uid, selectable),
                            isScopeBookSelected(book.uid, selection, selectable)});
  }
  return column;
}

// Rows of preset chips: each is its text and 16 wide, 6 apart.
int presetRows(const double (&textWidths)[3], double innerWidth) {
  std::vector<double> chips;
  for (double textWidth : textWidths) chips.push_back(textWidth + 16);
  return static_cast<int>(wrapIntoRows(chips, innerWidth, 6).size());
}

}  // namespace

std::string booksDetailLabel(const AppLocalizations& l10n, const std::vector<std::int64_t>& uids, BookListView books) {
  std::vector<const BibleBook*> chosen;
  for (const BibleBook& book : books) {
    if (contains(uids, book.uid)) chosen.push_back(&book);
  }
  // Counts the books found in the list, not the uids given: five uids of which three are listed
  // still give names, while four listed books give the count.
  if (chosen.size() > kMostBooksNamed) return l10n.searchScopeBookCount(decimalDigits(chosen.size()));
  // Books with equal sort orders keep their list order.
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const BibleBook* a, const BibleBook* b) { return a->sortOrder < b->sortOrder; });
  std::string label;
  for (const BibleBook* book : chosen) {
    if (!label.empty()) label += ", ";
    label += utf16ToUtf8(preferredBookScopeLabel(*book));
  }
  return label;
}

std::string searchScopeText(const AppLocalizations& l10n, const SearchScopeSelection& selection, BookListView books) {
  switch (selection.kind) {
    case SearchScopeKind::all:
      return l10n.searchScopeWholeBible();
    case SearchScopeKind::ot:
      return l10n.searchScopeOldTestament();
    case SearchScopeKind::nt:
      return l10n.searchScopeNewTestament();
    case SearchScopeKind::books:
      break;
  }
  return booksDetailLabel(l10n, selection.bookUids, books);
}

std::string searchScopeButtonLabel(const AppLocalizations& l10n, const SearchScopeSelection& selection,
                                   BookListView books) {
  return l10n.searchScopeButtonLabel(searchScopeText(l10n, selection, books));
}

bool isScopeBookSelectable(std::int64_t uid, const SelectableBookUids& selectable) {
  return !selectable || contains(*selectable, uid);
}

bool isScopeBookSelected(std::int64_t uid, const SearchScopeSelection& selection,
                         const SelectableBookUids& selectable) {
  if (!isScopeBookSelectable(uid, selectable)) return false;
  switch (selection.kind) {
    case SearchScopeKind::all:
      return false;
    case SearchScopeKind::ot:
      return uid <= 39;
    case SearchScopeKind::nt:
      return uid >= 40;
    case SearchScopeKind::books:
      break;
  }
  return contains(selection.bookUids, uid);
}

// `books` has no preset of its own and yields the whole Bible, like `all`.
SearchScopeSelection scopePresetSelection(SearchScopeKind kind, BookListView books) {
  switch (kind) {
    case SearchScopeKind::ot:
      return SearchScopeSelection::ot(protestantOtUids(books));
    case SearchScopeKind::nt:
      return SearchScopeSelection::nt(protestantNtUids(books));
    case SearchScopeKind::all:
    case SearchScopeKind::books:
      break;
  }
  return SearchScopeSelection::all();
}

ScopePickerContent scopePickerContent(const AppLocalizations& l10n, const SearchScopeSelection& selection,
                                      BookListView books, const SelectableBookUids& selectable) {
  ScopePickerContent content;
  // Chips are marked by kind alone, so a `books` selection leaves all three unmarked, even if it
  // holds every book of a testament.
  content.presets = {
      {SearchScopeKind::all, l10n.searchScopePresetWholeBible(), selection.kind == SearchScopeKind::all},
      {SearchScopeKind::ot, l10n.searchScopeOldTestament(), selection.kind == SearchScopeKind::ot},
      {SearchScopeKind::nt, l10n.searchScopeNewTestament(), selection.kind == SearchScopeKind::nt}};
  content.oldTestament = columnOf(l10n.searchScopeOldTestament(), books, 1, 39, selection, selectable);
  content.newTestament = columnOf(l10n.searchScopeNewTestament(), books, 40, 66, selection, selectable);
  return content;
}

SearchScopeSelection ScopePickerEdits::committedSelection() const { return projectSearchQueryScope(query_, books_); }

SearchScopeSelection ScopePickerEdits::activeSelection(const ScopePickerState& state) const {
  return state.open && state.draft ? *state.draft : committedSelection();
}

ScopePickerState ScopePickerEdits::open(const ScopePickerState& state, std::optional<double> buttonWidth) const {
  // Opening again must not replace a draft that is being edited.
  if (state.open) return state;
  ScopePickerState next;
  next.open = true;
  next.draft = committedSelection();
  next.openButtonWidth = buttonWidth.value_or(kScopeButtonMinWidth);
  return next;
}

ScopePickerStep ScopePickerEdits::apply(ScopePickerState state, SearchScopeSelection selection) const {
  ScopePickerStep step;
  // Must run before the selection is moved into the draft. The rewrite starts from the query this
  // object was built with; edits accumulate because the given selection already includes the
  // earlier ones.
  step.rewrittenQuery = rewriteSearchQueryScope(query_, books_, selection);
  state.draft = std::move(selection);
  step.state = std::move(state);
  return step;
}

ScopePickerStep ScopePickerEdits::preset(const ScopePickerState& state, SearchScopeKind kind) const {
  ScopePickerState next = state;
  // A preset ends a running sweep and forgets the range anchor, so a following Shift+press toggles
  // one book instead of filling a range.
  next.dragging = false;
  next.dragVisited.clear();
  next.rangeAnchor.reset();
  ScopePickerStep step = apply(std::move(next), scopePresetSelection(kind, books_));
  step.commit = true;
  return step;
}

ScopePickerStep ScopePickerEdits::bookPressed(const ScopePickerState& state, std::int64_t uid, bool shift) const {
  if (!isScopeBookSelectable(uid, selectable_)) return {state, std::nullopt, false};
  const SearchScopeSelection active = activeSelection(state);
  ScopePickerState next = state;
  if (shift) {
    next.dragging = false;
    next.dragVisited.clear();
    // Taken from the old state, because the pressed book becomes the anchor of the next range on
    // the following line. The flag asks for a range only when an anchor exists.
    const ScopeToggleOptions range{state.rangeAnchor, state.rangeAnchor.has_value()};
    next.rangeAnchor = uid;
    ScopePickerStep step = apply(std::move(next), toggleBookInSelection(active, books_, uid, selectable_, range));
    step.commit = true;
    return step;
  }
  // The direction is fixed here for the whole sweep: starting on an unselected chip selects the
  // chips passed, even those already selected. Under the whole Bible no chip counts as selected,
  // so a press there selects.
  const bool select = !isScopeBookSelected(uid, active, selectable_);
  next.dragging = true;
  next.dragSelects = select;
  next.dragVisited = {uid};
  next.rangeAnchor = uid;
  // `commit` stays false: the query text is rewritten at once, but the search waits for the
  // release.
  return apply(std::move(next), setBookInSelection(active, books_, uid, select, selectable_));
}

ScopePickerStep ScopePickerEdits::bookToggled(const ScopePickerState& state, std::int64_t uid,
                                              bool extendRange) const {
  ScopePickerState from = state;
  // Without an anchor the Shift path of bookPressed toggles just this book, and still makes it the
  // anchor for the next range.
  if (!extendRange) from.rangeAnchor.reset();
  return bookPressed(from, uid, true);
}

ScopePickerStep ScopePickerEdits::bookEntered(const ScopePickerState& state, std::int64_t uid) const {
  // Each chip is handled once per sweep, so going back over one, or over the chip first pressed,
  // gives no new edit.
  if (!state.dragging || !isScopeBookSelectable(uid, selectable_) || state.dragVisited.contains(uid)) {
    return {state, std::nullopt, false};
  }
  ScopePickerState next = state;
  next.dragVisited.insert(uid);
  return apply(std::move(next), setBookInSelection(activeSelection(state), books_, uid, state.dragSelects, selectable_));
}

ScopePickerStep ScopePickerEdits::pointerReleased(const ScopePickerState& state) const {
  if (!state.dragging) return {state, std::nullopt, false};
  ScopePickerState next = state;
  next.dragging = false;
  next.dragVisited.clear();
  // No rewritten query comes with this commit; the steps of the sweep have already delivered it.
  return {std::move(next), std::nullopt, true};
}

ScopeOverlayLayout layoutScopeOverlay(const ScopeOverlayGeometry& g) {
  // Starts with 16 of padding and two gaps of 6, then adds each label with its own 16. Three
  // labels of 100 need 28 + 348 = 376, which is kept; labels of 60 need 256 and get 360; labels of
  // 150 need 526 and get 400.
  double presetRow = 16 + 2 * 6;
  for (double textWidth : g.presetTextWidths) presetRow += textWidth + 16;
  const double wanted = presetRow <= 360 ? 360 : std::min(presetRow, 400.0);
  // A window narrower than the panel's least width gets a panel as wide as
  // the window allows, never one that overflows it.
  const double widest = std::max(g.windowWidth - 16, 0.0);
  ScopeOverlayLayout layout;
  layout.width = std::min(std::max(wanted, kScopeButtonMinWidth), widest);
  // Tries the left edges, then the right edges, then the full width, keeping 8 from the window's
  // sides. In a window 500 wide, a 360 panel under a 148 button at x = 100 ends at 460 and fits.
  // At x = 200 it would end at 560, or start at -12 if right-aligned, so it is shifted by -192 and
  // becomes 484 wide.
  if (g.buttonX + layout.width <= g.windowWidth - 8) {
    layout.alignLeft = true;
  } else if (g.buttonX + g.buttonWidth - layout.width >= 8) {
    layout.alignLeft = false;
  } else {
    layout.alignLeft = true;
    layout.offsetX = 8 - g.buttonX;
    layout.width = widest;
  }
  // Needs the final width, since the last branch above may have changed it and with it the number
  // of chip rows.
  const int rows = presetRows(g.presetTextWidths, layout.width - 16);
  // Leaves 8 below the panel and the gap of 4 under the button that offsetY also holds. In a
  // window 600 high with a button from 50 to 80 this gives 508. Two chip rows then take 64 + 8 + 4
  // + 6 = 82, leaving 426 for the books.
  layout.maxHeight = g.windowHeight - 8 - (g.buttonY + g.buttonHeight + 4);
  layout.booksMaxHeight = layout.maxHeight - (32.0 * rows + 8 + 4.0 * (rows - 1) + 6);
  layout.columnWidth = (layout.width - 16 - 8) / 2;
  return layout;
}

std::vector<std::size_t> wrapIntoRows(const std::vector<double>& widths, double available, double gap) {
  std::vector<std::size_t> rows;
  double x = 0;
  for (double width : widths) {
    // `x` includes the gap after the previous item. Three items of 100 with a gap of 6 in 220: the
    // second starts at 106 and ends at 206, the third would end at 312, so the rows are 2 and 1.
    // No items give no rows.
    if (rows.empty() || (x > 0 && x + width > available)) {
      rows.push_back(0);
      x = 0;
    }
    ++rows.back();
    x += width + gap;
  }
  return rows;
}

std::vector<Point> sweepPointsBetween(Point from, Point to, double step) {
  const double distance = std::hypot(to.x - from.x, to.y - from.y);
  // Rounding up keeps the spacing within `step`: a distance of 10 with step 4 gives 3 parts. A
  // step of zero or less, or a distance of zero, gives `to` alone.
  const int steps = step > 0 ? std::max(1, static_cast<int>(std::ceil(distance / step))) : 1;
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(steps));
  for (int i = 1; i < steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    points.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  // Added as given rather than interpolated, so the last point carries no rounding error.
  points.push_back(to);
  return points;
}

}  // namespace lumenar
