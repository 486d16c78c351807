#pragma once

// The one reader of search-index cache files (index_cache_format.h): the
// header, the verses' tokens and the word list in one pass over the bytes,
// without building a document tree. Every byte is checked, the values that
// the index does not need too: a file that is no strict JSON is refused.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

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

// What a reader of a cache file's bytes counts on its way, piece by piece,
// while each piece is still in the processor's cache: per piece of
// `pieceBytes` bytes (the last may be shorter), its token openings (see
// countTokenOpenings). It spares the decoder a pass of its own over the text.
struct CacheTextSurvey {
  std::size_t pieceBytes = 0;
  std::vector<std::size_t> openings;
};

// The digits in `text` that follow a '[' (`before` is the byte before the
// text): in the verses list, one per token.
std::size_t countTokenOpenings(std::string_view text, char before);

// A second thread lent to the decode of a cache file that runs on another:
// the decoder hands parts of the verses list to it while it reads the others
// itself. Made by the caller of readIndexCache, which closes it on every way
// out, so that lend() always returns.
class CacheDecodeHelp {
 public:
  // On the lending thread: reads parts of the verses as long as the decode
  // has some left, and returns once it has none left or will take no help.
  void lend();

  // For the decoder: offers `work`, which reads parts until none is left,
  // to a lender that comes or waits.
  void offer(std::function<void()> work);
  // For the decoder: no more work; returns once the lender's work, if it
  // runs, has ended.
  void close();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> work_;
  bool closed_ = false;
  bool running_ = false;
};

// Reads a whole cache file. Throws FormatException for text that is no JSON
// ("index cache is not valid JSON: ..."), "token cache array must have
// length 3", "invalid dictIndex in token cache array", "invalid offsets in
// token cache array", "sortedWords must be in ascending order without
// repeats" and "bibleAbbr/bibleVersion must be a string of valid Unicode";
// IndexCacheTypeError for a missing key or a value of the wrong kind. Word
// faults come first, then the verses' in order, then the key and version's.
// With the survey of these bytes, the reader makes none of its own; with
// `help`, it reads part of the verses on the lent thread and closes it.
IndexCacheContent readIndexCache(std::string_view bytes, const CacheTextSurvey* survey = nullptr,
                                 CacheDecodeHelp* help = nullptr);

// The header of a cache file, read up to its "verses" key (or the end of a
// header alone); none when that is no JSON object. Never fails.
std::optional<IndexCacheHeader> readIndexCacheHeader(std::string_view bytes);

}  // namespace lumenar
