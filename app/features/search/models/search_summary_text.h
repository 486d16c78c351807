#pragma once

// The summary line under a search tab's query bar: how many verses the
// search found, in how many seconds and with how many keyword occurrences,
// followed by the query's terms in the colours that mark them in the results.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/effective_books.h"
#include "core/search/search_backend.h"
#include "features/search/models/search_history_frame.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The elapsed time in seconds with at least one integer digit and exactly
// two decimals, rounded half up, with the interface language's decimal sign
// ("1.23", "1,23"). No locale of the process is consulted.
std::string formatSearchEngineSeconds(const AppLocalizations& l10n, std::chrono::microseconds elapsed);

// The text before the terms: the count, the occurrences (text path only) and
// the seconds.
std::string buildSearchSummaryPrefix(const AppLocalizations& l10n, std::int64_t keywordOccurrences,
                                     SearchExecutionPath path, std::string_view secondsText, std::int64_t hitCount);

// One query term as the line shows it. `paletteIndex` is the term's position,
// or -1 for the phrase colours.
struct SearchSummaryTerm {
  std::u16string text{};
  int paletteIndex = 0;

  bool operator==(const SearchSummaryTerm&) const = default;
};

// The terms of a text search's query without its scope directives, in query
// order; none on the reference path.
std::vector<SearchSummaryTerm> searchSummaryTerms(const SearchHistoryFrame& frame, BookListView books);

struct SearchSummaryLineModel {
  std::string prefix{};
  std::vector<SearchSummaryTerm> terms{};

  bool operator==(const SearchSummaryLineModel&) const = default;
};

SearchSummaryLineModel searchSummaryLine(const AppLocalizations& l10n, const SearchHistoryFrame& frame,
                                         BookListView books);

}  // namespace lumenar
