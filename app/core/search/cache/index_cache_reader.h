#pragma once

// The one reader of search-index cache files (index_cache_format.h): the
// header, the verses' tokens and the word list in one pass over the bytes,
// without building a document tree. Every byte is checked, the values that
// the index does not need too: a file that is no strict JSON is refused.

#include <optional>
#include <string_view>

#include "core/search/cache/index_cache_format.h"
#include "core/search/engine/index.h"

namespace lumenar {

// What a cache file holds: its header and the index's stored words and
// tokens, with the verse reach and, when the header announced the word
// count, the verses of each word counted on the way.
struct IndexCacheContent {
  IndexCacheHeader header;
  StoredIndex index;
};

// Reads a whole cache file. Throws FormatException for text that is no JSON
// ("index cache is not valid JSON: ..."), "token cache array must have
// length 3", "invalid dictIndex in token cache array", "invalid offsets in
// token cache array", "sortedWords must be in ascending order without
// repeats" and "bibleAbbr/bibleVersion must be a string of valid Unicode";
// IndexCacheTypeError for a missing key or a value of the wrong kind. Word
// faults come first, then the verses' in order, then the key and version's.
IndexCacheContent readIndexCache(std::string_view bytes);

// The header of a cache file, read up to its "verses" key (or the end of a
// header alone); none when that is no JSON object. Never fails.
std::optional<IndexCacheHeader> readIndexCacheHeader(std::string_view bytes);

}  // namespace lumenar
