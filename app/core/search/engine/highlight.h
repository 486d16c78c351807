#pragma once

// Comparing a token view with a query term, and the highlight ranges a match
// gives in the verse text.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/search/engine/models.h"
#include "core/search/search_options.h"

namespace lumenar {

// The form of a term that views are compared with: the recall form under
// options that fold everything with anyOrder, else the verify form without
// the marks typed before its first letter and after its last (which the
// matcher compares with the verse's marks around the word).
std::u16string_view termCompareText(const ParsedTerm& term, const TextSearchOptions& options);

// Whether `view` satisfies `text` under an affix: equal, begins with, contains
// or ends with it.
bool affixMatches(std::u16string_view view, std::u16string_view text, SearchAffix affix);

bool tokenMatches(std::u16string_view view, const ParsedTerm& term, const TextSearchOptions& options);

// The stretch of `view` that `text` covers under the affix, as start and end
// offsets; none when the view does not match.
std::optional<std::pair<int, int>> viewSliceForAffix(std::u16string_view view, std::u16string_view text,
                                                     SearchAffix affix);

// The range a matching token gives: only the matched letters, mapped back
// through the fold, or the whole token when they cannot be placed.
SearchHighlightRange highlightRangeForTokenMatch(const TextSearchOptions& options, const ParsedTerm& term,
                                                 int termIndex, const IndexTokenRef& token);

// The verse range that `text` covers in a projected view under the affix;
// none when it does not match or cannot be placed.
std::optional<SearchHighlightRange> projectedSliceRange(const TokenViewProjection& projection,
                                                        std::u16string_view text, SearchAffix affix,
                                                        int termIndex);

// Sorted by start (ties keep their order); overlapping or touching ranges of
// one term become one, ranges of different terms stay apart, empty ones go.
std::vector<SearchHighlightRange> mergeHighlightRanges(const std::vector<SearchHighlightRange>& ranges);
void mergeHighlightRangesInPlace(std::vector<SearchHighlightRange>& ranges);

}  // namespace lumenar
