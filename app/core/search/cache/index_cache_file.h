#pragma once

// The search-index cache file of an edition,
// "<cache folder>/<edition key>.v8.json", holding the index as
// index_cache_format.h describes.
//
// Nothing here fails on a bad file: a missing, unreadable, malformed or
// foreign cache is simply not current, and the index is built again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/ormax_bible.h"
#include "core/search/cache/index_cache_format.h"
#include "core/search/cache/index_cache_reader.h"
#include "core/search/engine/index.h"
#include "core/search/engine/models.h"

namespace lumenar {

// The file of an edition's cache: the folder, "/", the edition key, ".v8.json".
// A key that could leave the folder or name something else ("/", "\\", NUL,
// control characters, "..") is written with those bytes as "%XX" ("%" itself
// always is), and a very long key is shortened with a hash, so the file always
// lies directly inside the folder. Ordinary keys stay unchanged.
std::string searchIndexCachePath(std::string_view cacheRoot, std::string_view editionKey);

// The fingerprint of an edition's verses as the index saw them: 16 hex digits
// over every verse's reference and text, in verse-key order. Both forms give
// the same value for the same verses.
std::string verseTextFingerprint(const std::vector<VerseInput>& inputs);
std::string verseTextFingerprint(const OrmaxBible& edition);

// The edition's verses as index inputs: ids from 0 in verse-key order, refs
// "<book>:<chapter>:<verse>", the texts.
std::vector<VerseInput> verseInputsFromBible(const OrmaxBible& edition);

// The header of the first bytes of a cache file: the keys before its
// "verses" key. None when the bytes do not reach that key or what comes
// before it is no JSON object.
std::optional<IndexCacheHeader> parseCacheHeaderPrefix(std::string_view text);

// Writes the index's cache map with the fingerprint in its header, creating
// the folder and its parents, through a temporary file and a rename. Throws
// std::filesystem::filesystem_error when the folder or the file cannot be
// written.
void writeIndexCache(const std::filesystem::path& file, const EditionIndex& index, std::string_view textFingerprint);

// The index of a current cache file, without refs, texts or surfaces; none
// for a missing, unreadable, malformed or foreign file. Never fails.
std::optional<EditionIndex> tryLoadIndexCache(std::string_view editionKey, std::string_view version,
                                              const std::filesystem::path& file, std::int64_t verseCount,
                                              std::string_view textFingerprint);

// A cache file's index, without refs, texts or surfaces, and the fingerprint
// its header names (absent in files written before fingerprints).
struct LoadedIndexCache {
  EditionIndex index;
  std::optional<std::string> textFingerprint;
};

// tryLoadIndexCache, leaving the fingerprint to be compared by
// hydrateLoadedIndex: the loop computes it while the worker reads the file.
// It is readIndexCacheFile followed by acceptIndexCache.
std::optional<LoadedIndexCache> tryReadIndexCache(std::string_view editionKey, std::string_view version,
                                                  const std::filesystem::path& file, std::int64_t verseCount);

// A cache file read and checked in itself, before any edition is known: its
// header as written and its index. None for a missing, unreadable or
// malformed file. Never fails.
// With `help`, a thread lent to the decode (see CacheDecodeHelp), which is
// let go on every way out.
struct ParsedIndexCache {
  IndexCacheHeader header;
  EditionIndex index;
};
std::optional<ParsedIndexCache> readIndexCacheFile(const std::filesystem::path& file, CacheDecodeHelp* help = nullptr);
// The same with the index left as the file stores it, to be joined to its
// texts by joinStoredIndexCache.
std::optional<IndexCacheContent> readStoredIndexCacheFile(const std::filesystem::path& file,
                                                         CacheDecodeHelp* help = nullptr);

// The parsed file as the cache of this edition: none unless its header names
// the edition's key, version text and verse count and its index holds that
// many verses.
std::optional<LoadedIndexCache> acceptIndexCache(ParsedIndexCache parsed, std::string_view editionKey,
                                                 std::string_view version, std::int64_t verseCount);

// The cheap check of the background pass: reads at most the first 4096 bytes.
// False for a missing or unreadable file or an unusable header. Never fails.
bool isDiskCacheFresh(std::string_view editionKey, std::string_view version, const std::filesystem::path& file,
                      std::int64_t verseCount, std::string_view textFingerprint);

// The loaded index with the edition's refs and texts put back; none when the
// verse counts differ or a token does not lie within its verse text.
std::optional<EditionIndex> hydrateIndexFromBible(const EditionIndex& index, const OrmaxBible& edition);

// The edition's refs and texts laid out for hydration, in verse-key order;
// with `fingerprint`, also verseTextFingerprint(edition), taken on the way
// from the texts just laid out. With `textOwner` (which keeps the edition
// alive and unchanged) the block borrows the texts instead of copying them.
VerseTextBlock verseTextBlockOf(const OrmaxBible& edition, std::string* fingerprint = nullptr,
                                std::shared_ptr<const void> textOwner = nullptr);

// hydrateIndexFromBible from texts laid out beforehand; also none when the
// file names a fingerprint other than `textFingerprint`, that of the texts.
std::optional<EditionIndex> hydrateLoadedIndex(const LoadedIndexCache& loaded, VerseTextBlock texts,
                                               std::string_view textFingerprint);

// A loaded file joined to its edition's texts, as a cache load does: the
// index ready for searching, none when the file names other texts; and the
// texts' fingerprint, worked out on the way unless it was known.
struct JoinedIndexCache {
  std::optional<EditionIndex> index;
  std::string fingerprint;
};

// An edition's texts laid out for a loaded file, with their fingerprint:
// the known one, or worked out on the way. The texts are borrowed from the
// edition when `textOwner` keeps it alive, copied otherwise (see
// verseTextBlockOf). Needs nothing of the file, so it can run while the file
// is read.
struct LaidOutVerseTexts {
  VerseTextBlock texts;
  std::string fingerprint;
};
LaidOutVerseTexts layOutVerseTexts(const OrmaxBible& edition, const std::optional<std::string>& knownFingerprint,
                                   std::shared_ptr<const void> textOwner);

// layOutVerseTexts, then the loaded file joined to those texts.
JoinedIndexCache joinIndexCache(const LoadedIndexCache& loaded, const OrmaxBible& edition,
                                const std::optional<std::string>& knownFingerprint,
                                std::shared_ptr<const void> textOwner);

// acceptIndexCache against the edition's key, version and verse count, then
// joinIndexCache: all of a load once its file is read. No index when the
// file does not fit the edition.
JoinedIndexCache joinParsedIndexCache(ParsedIndexCache parsed, const OrmaxBible& edition,
                                      const std::optional<std::string>& knownFingerprint,
                                      std::shared_ptr<const void> textOwner);
// The same with the edition's texts laid out beforehand.
JoinedIndexCache joinParsedIndexCache(ParsedIndexCache parsed, const OrmaxBible& edition, LaidOutVerseTexts texts);
// The same for a file read by readStoredIndexCacheFile: the index is made
// and joined to the texts in one step, its parts side by side.
JoinedIndexCache joinStoredIndexCache(IndexCacheContent content, const OrmaxBible& edition, LaidOutVerseTexts texts);

}  // namespace lumenar
