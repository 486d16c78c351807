/*
 * Compares a token's view with a query term and turns a match into a range of the verse text. The
 * term's compare text is located in the view by affix, which gives offsets in the view, and the
 * projection's source arrays map these back to verse offsets. When that mapping fails, the whole
 * token is highlighted. Merging is a separate step over the collected ranges.
 */
#include "core/search/engine/highlight.h"

#include <algorithm>

#include "core/search/engine/normalize.h"

namespace lumenar {

std::u16string_view termCompareText(const ParsedTerm& term, const TextSearchOptions& options) {
  if (options.fullyFolded() && options.combine == SearchCombine::anyOrder) return term.recall;
  // A view holds a word only; the marks typed around the term are compared
  // with the verse text around the word instead.
  if (options.ignorePunctuation) return term.verify;
  return splitVerifyMarks(term.verify).word;
}

// An empty text matches any view as prefix, infix or suffix, but as full only an empty view.
bool affixMatches(std::u16string_view view, std::u16string_view text, SearchAffix affix) {
  switch (affix) {
    case SearchAffix::full:
      return view == text;
    case SearchAffix::prefix:
      return view.starts_with(text);
    case SearchAffix::infix:
      return view.find(text) != std::u16string_view::npos;
    case SearchAffix::suffix:
      return view.ends_with(text);
  }
  return false;
}

bool tokenMatches(std::u16string_view view, const ParsedTerm& term, const TextSearchOptions& options) {
  return affixMatches(view, termCompareText(term, options), term.affix);
}

// The cases must accept the same views as affixMatches, or a matching token would lose its exact
// range. Infix reports the first occurrence only: "an" in "banana" gives 1 to 3.
std::optional<std::pair<int, int>> viewSliceForAffix(std::u16string_view view, std::u16string_view text,
                                                     SearchAffix affix) {
  const int v = static_cast<int>(view.size());
  const int t = static_cast<int>(text.size());
  switch (affix) {
    case SearchAffix::full:
      if (view == text) return std::pair{0, v};
      break;
    case SearchAffix::prefix:
      if (view.starts_with(text)) return std::pair{0, t};
      break;
    case SearchAffix::infix:
      if (const std::size_t at = view.find(text); at != std::u16string_view::npos) {
        return std::pair{static_cast<int>(at), static_cast<int>(at) + t};
      }
      break;
    case SearchAffix::suffix:
      if (view.ends_with(text)) return std::pair{v - t, v};
      break;
  }
  return std::nullopt;
}

std::optional<SearchHighlightRange> projectedSliceRange(const TokenViewProjection& projection,
                                                        std::u16string_view text, SearchAffix affix,
                                                        int termIndex) {
  const auto slice = viewSliceForAffix(projection.view, text, affix);
  if (!slice) return std::nullopt;
  const auto [a, b] = *slice;
  const int entries = static_cast<int>(std::min(projection.sourceStarts.size(), projection.sourceEnds.size()));
  // An empty slice is refused because it has no last unit to look up at b - 1. With a below b, the
  // check of b against entries covers both array lookups.
  if (a < 0 || b > static_cast<int>(projection.view.size()) || a >= b || b > entries) return std::nullopt;
  // The end comes from the last matched unit: slice 1 to 3 takes the start of unit 1 and the end
  // of unit 2.
  return SearchHighlightRange{projection.sourceStarts[static_cast<std::size_t>(a)],
                              projection.sourceEnds[static_cast<std::size_t>(b - 1)], termIndex};
}

SearchHighlightRange highlightRangeForTokenMatch(const TextSearchOptions& options, const ParsedTerm& term,
                                                 int termIndex, const IndexTokenRef& token) {
  const TokenViewProjection projection = buildTokenViewProjection(token, options);
  if (!projection.view.empty() && tokenMatches(projection.view, term, options)) {
    if (auto range = projectedSliceRange(projection, termCompareText(term, options), term.affix, termIndex)) {
      return *range;
    }
  }
  // Also returned when the token does not match at all, so the result does not tell a caller
  // whether there was a match.
  return {token.start, token.end, termIndex};
}

void mergeHighlightRangesInPlace(std::vector<SearchHighlightRange>& ranges) {
  const auto byStart = [](const SearchHighlightRange& a, const SearchHighlightRange& b) { return a.start < b.start; };
  if (!std::is_sorted(ranges.begin(), ranges.end(), byStart)) std::stable_sort(ranges.begin(), ranges.end(), byStart);
  // Kept ranges are compacted at the front; out never passes i, so no unread range is overwritten.
  std::size_t out = 0;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const SearchHighlightRange r = ranges[i];
    if (r.start >= r.end) continue;
    // Using >= joins touching ranges too: 0 to 3 and 3 to 5 of one term become 0 to 5.
    if (out > 0 && ranges[out - 1].end >= r.start && ranges[out - 1].termIndex == r.termIndex) {
      // The later range may lie inside the kept one: after 0 to 9, a range 2 to 4 must not shorten
      // the end to 4.
      ranges[out - 1].end = std::max(ranges[out - 1].end, r.end);
    } else {
      ranges[out++] = r;
    }
  }
  ranges.resize(out);
}

std::vector<SearchHighlightRange> mergeHighlightRanges(const std::vector<SearchHighlightRange>& ranges) {
  std::vector<SearchHighlightRange> merged = ranges;
  mergeHighlightRangesInPlace(merged);
  return merged;
}

}  // namespace lumenar
