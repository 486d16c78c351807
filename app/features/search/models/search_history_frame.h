#pragma once

// One search as a search tab recorded it. The outcome is shared, never
// copied: the history, the frame shown and the visible hits all point at the
// same hits.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/search/search_backend.h"
#include "core/search/search_options.h"
#include "features/search/models/verse_key_set.h"

namespace lumenar {

struct SearchHistoryFrame {
  // The query field's text when the outcome arrived, trimmed.
  std::u16string query{};
  // The edition key searched.
  std::string editionAbbr{};
  TextSearchOptions options;
  std::shared_ptr<const SearchOutcome> outcome{};
  std::chrono::system_clock::time_point searchedAt{};
  // The order in which the hits are shown; resultsOrder when run.
  SearchHitSortMode sortMode = SearchHitSortMode::resultsOrder;
  // The selection to restore when the frame is shown again.
  VerseKeySet selectedInternalKeys{};

  // The outcome's hits; none without an outcome.
  const std::vector<SearchHit>& hits() const;

  // The same search with another selection and sort mode.
  SearchHistoryFrame copyWith(VerseKeySet selected, SearchHitSortMode mode) const;

  // Same query, edition, options (all five fields) and execution path; the
  // time, hits, sort mode and selection do not count.
  bool sameSemanticSearch(const SearchHistoryFrame& other) const;
};

}  // namespace lumenar
