/*
 * Turns a search history frame into the line that sums the search up: a localized prefix with
 * counts and time, then the query's terms, each with an index for its colour. searchSummaryLine is
 * the entry point: it formats the elapsed time, hands that text to the prefix builder, and has the
 * frame's query parsed again for the terms. A frame without an outcome gives an empty line.
 * Nothing is stored between calls.
 */
#include "features/search/models/search_summary_text.h"

#include <algorithm>
#include <charconv>

#include "core/search/engine/query.h"
#include "core/search/scope_directives.h"

namespace lumenar {

namespace {

std::string decimalDigits(std::int64_t value) {
  // A 64-bit value needs at most 20 characters with its sign, so to_chars cannot run out of room.
  // It writes no terminator, hence the string is built up to the returned end.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::string formatSearchEngineSeconds(const AppLocalizations& l10n, std::chrono::microseconds elapsed) {
  // Whole hundredths, rounded half up in integers: no binary fraction can
  // turn 1.235 into 1.23.
  const std::int64_t micros = std::max<std::int64_t>(elapsed.count(), 0);
  // 1,234,999 µs becomes 123 hundredths and 1,235,000 µs becomes 124.
  const std::int64_t hundredths = (micros + 5000) / 10000;
  const std::int64_t fraction = hundredths % 100;
  // The padding keeps two decimals: 105 hundredths split into 1 and 5, and the 5 is written as
  // "05".
  return decimalDigits(hundredths / 100) + l10n.searchSecondsDecimalSeparator() + (fraction < 10 ? "0" : "") +
         decimalDigits(fraction);
}

std::string buildSearchSummaryPrefix(const AppLocalizations& l10n, std::int64_t keywordOccurrences,
                                     SearchExecutionPath path, std::string_view secondsText, std::int64_t hitCount) {
  if (path == SearchExecutionPath::reference) return l10n.searchSummaryTextReference(hitCount, secondsText);
  const std::string occurrences = l10n.searchKeywordOccurrences(keywordOccurrences);
  return l10n.searchSummaryTextSearch(hitCount, occurrences, secondsText);
}

std::vector<SearchSummaryTerm> searchSummaryTerms(const SearchHistoryFrame& frame, BookListView books) {
  std::vector<SearchSummaryTerm> terms;
  if (!frame.outcome || frame.outcome->path != SearchExecutionPath::text) return terms;
  const ParsedSearchQuery split = parseSearchQuery(frame.query, books);
  const ParsedQuery parsed = parseSearchQueryText(split.text, frame.options);
  const bool phrase = frame.options.combine == SearchCombine::phrase;
  int position = 0;
  for (const ParsedTerm& term : parsed.terms) {
    // The position advances before the empty check, so a skipped term still uses up its number: if
    // the second of three is empty, the others get 0 and 2.
    const int index = position++;
    const std::u16string& text = term.raw.empty() ? term.recall : term.raw;
    if (text.empty()) continue;
    terms.push_back({text, phrase ? -1 : index});
  }
  return terms;
}

SearchSummaryLineModel searchSummaryLine(const AppLocalizations& l10n, const SearchHistoryFrame& frame,
                                         BookListView books) {
  SearchSummaryLineModel line;
  if (!frame.outcome) return line;
  const SearchOutcome& outcome = *frame.outcome;
  line.prefix = buildSearchSummaryPrefix(l10n, outcome.keywordOccurrences, outcome.path,
                                         formatSearchEngineSeconds(l10n, outcome.elapsed),
                                         static_cast<std::int64_t>(outcome.hits.size()));
  line.terms = searchSummaryTerms(frame, books);
  return line;
}

}  // namespace lumenar
