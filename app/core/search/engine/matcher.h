#pragma once

// Query matching over an edition index: candidate verses from the postings
// of each term's words, then each candidate checked against the terms'
// folded views and combine mode, and its highlight ranges worked out.

#include <string_view>
#include <vector>

#include "core/search/engine/index.h"
#include "core/search/engine/models.h"
#include "core/search/search_options.h"

namespace lumenar {

// The hits of a text query, in ascending verse-id order. Never fails.
std::vector<IndexHit> searchIndex(const EditionIndex& index, std::u16string_view text,
                                  const TextSearchOptions& options);
// The same hits laid end to end.
IndexHitList searchIndexHits(const EditionIndex& index, std::u16string_view text, const TextSearchOptions& options);

// The hits of a parsed, non-empty query, in ascending verse-id order. Never
// fails.
std::vector<IndexHit> matchQuery(const EditionIndex& index, const ParsedQuery& query, const TextSearchOptions& options);
// The same hits laid end to end.
IndexHitList matchQueryHits(const EditionIndex& index, const ParsedQuery& query, const TextSearchOptions& options);

}  // namespace lumenar
