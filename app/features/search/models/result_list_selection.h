#pragma once

// The multi-selection of a search tab's result rows. Rows are named by their
// hit's verse key, never by position, so a selection survives a re-sort. The
// anchor and the focus need not be selected, nor the keys be shown: every
// operation is given the shown keys (the visible hits' verse keys in display
// order) and checks positions and keys against them. Operations return a new
// value, or an equal one when they do not apply.

#include <cstdint>
#include <optional>
#include <span>

#include "features/search/models/verse_key_set.h"

namespace lumenar {

enum class ResultListKeyboardNav { up, down, home, end, pageUp, pageDown };

struct ResultListSelection {
  VerseKeySet selectedInternalKeys{};
  // The fixed end of a range.
  std::optional<std::int64_t> anchorInternalKey{};
  // The row with the keyboard focus: the moving end of a range.
  std::optional<std::int64_t> focusInternalKey{};

  using ShownKeys = std::span<const std::int64_t>;

  // The key alone, as selected key, anchor and focus.
  static ResultListSelection single(std::int64_t key) { return {VerseKeySet{key}, key, key}; }

  // A given argument replaces its field; one not given keeps it, so this
  // never clears the anchor or the focus.
  ResultListSelection copyWith(std::optional<VerseKeySet> selected, std::optional<std::int64_t> anchor = {},
                               std::optional<std::int64_t> focus = {}) const;

  // While the mouse drags from position `anchorIndex` to `targetIndex`: the
  // range alone, or, when additive, `base` (the selection when the drag
  // began; the current one when none) followed by the range keys it lacks.
  // Anchor and focus go to the target.
  ResultListSelection dragSelectTo(bool additive, const std::optional<VerseKeySet>& base, int targetIndex,
                                   int anchorIndex, ShownKeys shown) const;
  // Every shown key; anchor on the first, focus on the last.
  ResultListSelection selectAll(ShownKeys shown) const;
  // A click on the row at `index`, with Shift and the primary modifier.
  ResultListSelection pointerSelect(int index, bool shift, bool primary, ShownKeys shown) const;
  // Arrow, Home, End and page keys: only the focus moves when `focusOnly`;
  // with Shift the range from the anchor to the target; otherwise the target
  // alone.
  ResultListSelection keyboardMove(bool focusOnly, ResultListKeyboardNav move, int pageSize, bool shift,
                                   ShownKeys shown) const;
  // No key selected; anchor and focus kept.
  ResultListSelection clearSelection() const;
  // The focused row in or out of the set; the anchor moves to it.
  ResultListSelection toggleFocused(ShownKeys shown) const;

  bool operator==(const ResultListSelection&) const = default;
};

}  // namespace lumenar
