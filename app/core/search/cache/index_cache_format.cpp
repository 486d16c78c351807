/*
 * Accepts a cache header only when format, key, version and verse count all match; a fingerprint
 * must match too, but only if the header has one.
 */
#include "core/search/cache/index_cache_format.h"

namespace lumenar {

bool isCacheValid(std::string_view editionKey, std::string_view version, const IndexCacheHeader& header,
                  std::int64_t verseCount, std::string_view textFingerprint) {
  return header.formatVersion == kIndexCacheFormatVersion && header.bibleAbbr == editionKey &&
         header.bibleVersion == version && header.verseCount == verseCount &&
         (!header.textFingerprint || *header.textFingerprint == textFingerprint);
}

}  // namespace lumenar
