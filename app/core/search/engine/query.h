#pragma once

#include <optional>
#include <string_view>

#include "core/search/engine/models.h"
#include "core/search/search_options.h"

namespace lumenar {

// The terms of a text query. A query wrapped in double quotes (U+0022), or any
// query under the phrase mode, is a phrase of whole words. Otherwise each word
// is a term: "word" in quotes a whole word, *ab* infix, ab* prefix, *ab suffix,
// a plain word the options' affix. Words that fold to nothing, and wildcard
// words of fewer than two letters, give no term.
ParsedQuery parseSearchQueryText(std::u16string_view text, const TextSearchOptions& options);

// One word of a query that is no phrase; none when it gives no term.
std::optional<ParsedTerm> parseSearchQueryTerm(std::u16string_view piece, const TextSearchOptions& options);

}  // namespace lumenar
