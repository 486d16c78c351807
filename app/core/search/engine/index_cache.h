#pragma once

// The compact form of an edition index: each distinct word once, each token as
// its word's position and its offsets. The index keeps its tokens this way in
// memory, and the cache file (format version 8) stores exactly this.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error.h"

namespace lumenar {

inline constexpr int kIndexCacheFormatVersion = 8;

// One token of an index: the position of its folded word in the sorted word
// list, and its offsets in the verse text (UTF-16 units, end exclusive).
struct StoredIndexToken {
  std::uint32_t word = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  bool operator==(const StoredIndexToken&) const = default;
};

// A key of the cache map that is missing or holds a value of the wrong kind.
// Displayed as "TypeError: <message>".
class IndexCacheTypeError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string displayText() const override { return std::string("TypeError: ") + what(); }
};

// The keys of a cache map that tell whether it still fits its edition. Each
// is none when missing or of the wrong kind (counts must be integers).
struct IndexCacheMapHeader {
  std::optional<std::int64_t> formatVersion;
  std::optional<std::string> bibleAbbr;
  std::optional<std::string> bibleVersion;
  std::optional<std::int64_t> verseCount;
  std::optional<std::int64_t> wordCount;

  bool operator==(const IndexCacheMapHeader&) const = default;
};

// How many verses hold a word, and the last of them, as a reader counts.
struct WordVerseCount {
  std::uint32_t lastVerse = UINT32_MAX;
  std::uint32_t verses = 0;
};

// What a cache map holds.
struct IndexCacheContent {
  IndexCacheMapHeader header;
  std::string bibleAbbr;
  std::string bibleVersion;
  std::vector<std::u16string> sortedWords;
  std::vector<std::uint32_t> verseStarts;  // one per verse plus the end: tokens of verse i
  std::vector<StoredIndexToken> tokens;    // from verseStarts[i] to verseStarts[i + 1]
  // Per verse, the verse text length its tokens need (kNoTextFits for a
  // token that ends where it starts or before); empty when not worked out.
  std::vector<std::uint32_t> verseReach;
  // Per word of "sortedWords", counted on the way when the header's
  // "wordCount" announced the list; empty when not.
  std::vector<WordVerseCount> wordVerseCounts;
};

inline constexpr std::uint32_t kNoTextFits = UINT32_MAX;

// The cache map as compact JSON, keys in this order: "formatVersion" 8,
// "bibleAbbr", "bibleVersion", "verseCount", "wordCount", "verses" (per verse
// its tokens as [dictIndex, start, end]) and "sortedWords".
std::string writeIndexCacheJson(const std::string& bibleAbbr, const std::string& bibleVersion,
                                const std::vector<std::u16string>& sortedWords,
                                const std::vector<std::uint32_t>& verseStarts,
                                const std::vector<StoredIndexToken>& tokens);

// Reads a cache map without building a document tree. Throws FormatException
// for text that is no JSON, "token cache array must have length 3", "invalid
// dictIndex in token cache array" and "invalid offsets in token cache array";
// IndexCacheTypeError for a missing key or a value of the wrong kind.
IndexCacheContent readIndexCacheJson(std::string_view json);

// The header keys of any JSON object; none for text that is no JSON object.
std::optional<IndexCacheMapHeader> readIndexCacheMapHeader(std::string_view json);

}  // namespace lumenar
