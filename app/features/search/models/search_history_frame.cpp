/*
 * Gives a recorded search its hits, changed copies and the comparison by which a history
 * recognises a repeated search; a frame without an outcome is valid in all three.
 */
#include "features/search/models/search_history_frame.h"

namespace lumenar {

namespace {

// A frame without an outcome counts as a text search and can equal one.
SearchExecutionPath pathOf(const SearchHistoryFrame& frame) {
  return frame.outcome ? frame.outcome->path : SearchExecutionPath::text;
}

}  // namespace

const std::vector<SearchHit>& SearchHistoryFrame::hits() const {
  // Static because callers receive a reference that must outlive this call.
  static const std::vector<SearchHit> none;
  return outcome ? outcome->hits : none;
}

SearchHistoryFrame SearchHistoryFrame::copyWith(VerseKeySet selected, SearchHitSortMode mode) const {
  SearchHistoryFrame next = *this;
  next.selectedInternalKeys = std::move(selected);
  next.sortMode = mode;
  return next;
}

bool SearchHistoryFrame::sameSemanticSearch(const SearchHistoryFrame& other) const {
  return query == other.query && editionAbbr == other.editionAbbr &&
         textSearchOptionsIdentical(options, other.options) && pathOf(*this) == pathOf(other);
}

}  // namespace lumenar
