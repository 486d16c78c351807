/*
 * Computes the next selection of a result list from a click, a drag or a key press. Each operation
 * translates between verse keys, which the selection stores, and row positions, which exist only
 * in the `shown` span of that call. Ranges are worked out on positions and turned back into keys
 * at once, so nothing positional outlives a call. Range starts of Shift operations go through
 * resolveAnchor, while a drag brings its own anchor position.
 */
#include "features/search/models/result_list_selection.h"

#include <algorithm>
#include <vector>

namespace lumenar {

namespace {

using ShownKeys = ResultListSelection::ShownKeys;

// Scans the rows from the top. None means either that there is no key or that its row is not
// shown, and callers treat both alike.
std::optional<int> positionOf(ShownKeys shown, std::optional<std::int64_t> key) {
  if (!key) return std::nullopt;
  const auto found = std::find(shown.begin(), shown.end(), *key);
  if (found == shown.end()) return std::nullopt;
  return static_cast<int>(found - shown.begin());
}

// The shown keys from position min(a, b) to max(a, b), both included.
VerseKeySet rangeInternalKeys(ShownKeys shown, int a, int b) {
  // Sorting the ends lets a range run upwards: a = 3 and b = 1 give low 1 and high 3, a subspan of
  // three keys starting at 1. Both positions must be valid, which the callers ensure.
  const auto [low, high] = std::minmax(a, b);
  return VerseKeySet(shown.subspan(low, high - low + 1));
}

// Where a range starts: the anchor when it is shown, else the focus when it
// is shown, else the first row.
int resolveAnchor(const ResultListSelection& selection, ShownKeys shown) {
  if (auto anchor = positionOf(shown, selection.anchorInternalKey)) return *anchor;
  if (auto focus = positionOf(shown, selection.focusInternalKey)) return *focus;
  return 0;
}

bool isShownIndex(ShownKeys shown, int index) { return index >= 0 && static_cast<std::size_t>(index) < shown.size(); }

// The result stays within 0 to `last` for a valid `from` and a page size that is not negative:
// from 3 with a page of 10 and last 7, page down gives 7 and page up gives 0.
int moveTarget(ResultListKeyboardNav move, int from, int pageSize, int last) {
  switch (move) {
    case ResultListKeyboardNav::up:
      return std::max(from - 1, 0);
    case ResultListKeyboardNav::down:
      return std::min(from + 1, last);
    case ResultListKeyboardNav::home:
      return 0;
    case ResultListKeyboardNav::end:
      return last;
    case ResultListKeyboardNav::pageUp:
      return std::max(from - pageSize, 0);
    case ResultListKeyboardNav::pageDown:
      break;
  }
  return std::min(from + pageSize, last);
}

}  // namespace

ResultListSelection ResultListSelection::copyWith(std::optional<VerseKeySet> selected,
                                                  std::optional<std::int64_t> anchor,
                                                  std::optional<std::int64_t> focus) const {
  return {selected ? std::move(*selected) : selectedInternalKeys, anchor ? anchor : anchorInternalKey,
          focus ? focus : focusInternalKey};
}

ResultListSelection ResultListSelection::dragSelectTo(bool additive, const std::optional<VerseKeySet>& base,
                                                      int targetIndex, int anchorIndex, ShownKeys shown) const {
  // Checked before any indexing; a drag outside the rows leaves the selection as it was.
  if (!isShownIndex(shown, targetIndex) || !isShownIndex(shown, anchorIndex)) return *this;
  VerseKeySet range = rangeInternalKeys(shown, anchorIndex, targetIndex);
  // Building on `base` rather than on the current keys lets an additive drag shrink again: rows
  // passed and then left drop out, while those selected before the drag remain.
  VerseKeySet keys = additive ? base.value_or(selectedInternalKeys).withAll(range.keys()) : std::move(range);
  const std::int64_t target = shown[targetIndex];
  return {std::move(keys), target, target};
}

ResultListSelection ResultListSelection::selectAll(ShownKeys shown) const {
  if (shown.empty()) return *this;
  return {VerseKeySet(shown), shown.front(), shown.back()};
}

ResultListSelection ResultListSelection::pointerSelect(int index, bool shift, bool primary, ShownKeys shown) const {
  if (!isShownIndex(shown, index)) return *this;
  const std::int64_t clicked = shown[index];
  if (shift) {
    VerseKeySet range = rangeInternalKeys(shown, resolveAnchor(*this, shown), index);
    if (primary) return {selectedInternalKeys.withAll(range.keys()), clicked, clicked};
    // The anchor stays, so the next Shift+click spans from the same row: with the anchor on row 2,
    // a click on 5 selects 2 to 5, then a click on 1 selects 1 to 2. With the primary modifier the
    // anchor moves to the clicked row instead.
    return {std::move(range), anchorInternalKey, clicked};
  }
  if (primary) {
    VerseKeySet keys =
        selectedInternalKeys.contains(clicked) ? selectedInternalKeys.without(clicked) : selectedInternalKeys.with(clicked);
    return {std::move(keys), clicked, clicked};
  }
  return single(clicked);
}

ResultListSelection ResultListSelection::keyboardMove(bool focusOnly, ResultListKeyboardNav move, int pageSize,
                                                      bool shift, ShownKeys shown) const {
  if (shown.empty()) return *this;
  // Without a shown focus the move starts from row 0, so the first press of down lands on row 1
  // when there is one.
  const int from = positionOf(shown, focusInternalKey).value_or(0);
  const int target = moveTarget(move, from, pageSize, static_cast<int>(shown.size()) - 1);
  const std::int64_t targetKey = shown[target];
  if (focusOnly) return {selectedInternalKeys, anchorInternalKey, targetKey};
  if (shift) return {rangeInternalKeys(shown, resolveAnchor(*this, shown), target), anchorInternalKey, targetKey};
  return single(targetKey);
}

ResultListSelection ResultListSelection::clearSelection() const { return {VerseKeySet{}, anchorInternalKey, focusInternalKey}; }

ResultListSelection ResultListSelection::toggleFocused(ShownKeys shown) const {
  // Besides skipping hidden rows, this guarantees that the focus holds a value before it is
  // dereferenced below.
  if (!positionOf(shown, focusInternalKey)) return *this;
  const std::int64_t focus = *focusInternalKey;
  VerseKeySet keys =
      selectedInternalKeys.contains(focus) ? selectedInternalKeys.without(focus) : selectedInternalKeys.with(focus);
  return {std::move(keys), focus, focus};
}

}  // namespace lumenar
