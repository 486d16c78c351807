/*
 * Deletes an edition's cache files by comparing whole keys. The current cache file name supplies
 * the edition's key, and a file goes when the key cut from its own name is the same text.
 */
#include "features/modules/repositories/search_cache_purge.h"

#include <optional>
#include <string>
#include <vector>

#include "core/search/cache/index_cache_file.h"

namespace lumenar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kVersionMark = ".v";
constexpr std::string_view kSuffix = ".json";

bool allDigits(std::string_view text) {
  // Without this an empty version, as in "KJV.v.json", would pass as digits.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The key part of "<key>.v<digits>.json"; none for any other name.
std::optional<std::string_view> cacheKeyPart(std::string_view fileName) {
  if (!fileName.ends_with(kSuffix)) return std::nullopt;
  const std::string_view withoutSuffix = fileName.substr(0, fileName.size() - kSuffix.size());
  // The last mark splits the name: "KJV.v2.v8.json" has the key "KJV.v2", not "KJV".
  const std::size_t mark = withoutSuffix.rfind(kVersionMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  if (!allDigits(withoutSuffix.substr(mark + kVersionMark.size()))) return std::nullopt;
  return withoutSuffix.substr(0, mark);
}

}  // namespace

bool isSearchIndexCacheFileOf(std::string_view fileName, std::string_view currentFileName) {
  auto key = cacheKeyPart(fileName);
  auto currentKey = cacheKeyPart(currentFileName);
  // Both names must have a key, so two unreadable names do not match each other.
  return key && currentKey && *key == *currentKey;
}

void deleteSearchIndexCachesForEdition(const fs::path& folder, std::string_view editionKey) {
  std::error_code missing;
  if (!fs::is_directory(folder, missing)) return;
  const fs::path current = searchIndexCachePath(folder.string(), editionKey);
  const std::string currentName = current.filename().string();
  // Collected first and removed afterwards, so the folder does not change under its iterator.
  std::vector<fs::path> doomed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::error_code error;
    if (entry.symlink_status(error).type() == fs::file_type::directory) continue;
    if (isSearchIndexCacheFileOf(entry.path().filename().string(), currentName)) doomed.push_back(entry.path());
  }
  for (const fs::path& file : doomed) fs::remove(file);
  // Catches a current file the loop did not match, even a dangling link.
  if (fs::exists(fs::symlink_status(current))) fs::remove(current);
}

}  // namespace lumenar
