#pragma once

// Removing a removed edition's search-index caches. A cache file is
// "<key>.v<format>.json" with the key written as searchIndexCachePath writes
// it; the files of every format version go, and no file of another edition,
// even one whose key starts with this one ("KJV" never takes "KJV.v2.v8.json"
// or "KJV-old.json").

#include <filesystem>
#include <string_view>

namespace lumenar {

// Whether the file name is a cache file, of any format version, of the
// edition whose current cache file name is `currentFileName`.
bool isSearchIndexCacheFileOf(std::string_view fileName, std::string_view currentFileName);

// Deletes the edition's cache files directly in the folder, then its current
// cache file when it still exists. A missing folder is left alone. Throws the
// file system's error for a file that cannot be deleted.
void deleteSearchIndexCachesForEdition(const std::filesystem::path& folder, std::string_view editionKey);

}  // namespace lumenar
