#pragma once

// What the search-index cache file of an edition holds (format version 8):
// one compact JSON object, keys in this order: "formatVersion" 8,
// "bibleAbbr", "bibleVersion", "verseCount", "wordCount", "textFingerprint",
// "verses" (per verse its tokens as [dictIndex, start, end]) and
// "sortedWords". The keys before "verses" make the header, so that a reader
// can tell whether a file still fits its edition from its first few
// kilobytes.
//
// The fingerprint covers the verse references and texts: an edition
// corrected in place keeps its key, version and verse count, and its old
// tokens would point into the wrong words. Files without it are still read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumenar {

inline constexpr int kIndexCacheFormatVersion = 8;

// A key of the cache map that is missing or holds a value of the wrong kind.
// Displayed as "TypeError: <message>".
class IndexCacheTypeError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string displayText() const override { return std::string("TypeError: ") + what(); }
};

// The keys of a cache file that tell whether it still fits its edition, as
// they stand before "verses". Each is absent when missing or of the wrong
// kind; counts are numbers of integral value (8.0 is 8).
struct IndexCacheHeader {
  std::optional<std::int64_t> formatVersion{};
  std::optional<std::string> bibleAbbr{};
  std::optional<std::string> bibleVersion{};
  std::optional<std::int64_t> verseCount{};
  std::optional<std::int64_t> wordCount{};
  std::optional<std::string> textFingerprint{};

  bool operator==(const IndexCacheHeader&) const = default;
};

// True when the header is of format 8 and names this edition key, version
// text and verse count, and, when it carries a fingerprint, this one.
bool isCacheValid(std::string_view editionKey, std::string_view version, const IndexCacheHeader& header,
                  std::int64_t verseCount, std::string_view textFingerprint);

}  // namespace lumenar
