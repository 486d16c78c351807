#pragma once

// What is installed: the ormax documents directly in the bibles folder,
// classified from their front matter alone (never a whole edition), one
// entry per file that names a module.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modules/module_id.h"

namespace lumenar {

struct LocalModuleEntry {
  std::string id;
  ModuleKind kind = ModuleKind::bible;
  std::string fileName;
  std::string path;
  // "0" when the document has none.
  std::string version;
  std::int64_t bytes = 0;
  std::string displayName;
  // For an edition, the rest of its id.
  std::optional<std::string> editionKey;
  std::optional<std::string> language;
  // For notes, the edition key that they belong to.
  std::optional<std::string> notesBibleAbbr;

  bool operator==(const LocalModuleEntry&) const = default;
};

struct LocalModuleInventory {
  // By id, the ids standing in file-name order of their first file; of two
  // files with one id, the later file name's entry is the value.
  std::vector<std::pair<std::string, LocalModuleEntry>> byId;
  // Every entry's id in file-name order, duplicates kept.
  std::vector<std::string> ids;

  bool operator==(const LocalModuleInventory&) const = default;

  // The entry of that id, or nullptr.
  const LocalModuleEntry* find(std::string_view id) const;
  // The number of editions among the byId values.
  std::size_t installedBibleCount() const;
  // The rests of the ids of the installed book tables, in byId order.
  std::vector<std::string> bibleBooksStems() const;
  // The inventory without the entries of these ids.
  LocalModuleInventory without(const std::vector<std::string>& removedIds) const;

  // Every regular file directly in the folder whose name ends with ".ormax"
  // (links and sub-folders are passed over) that classifyFile accepts, by
  // file name in UTF-16 code-unit order. A missing folder gives the empty
  // inventory; a folder that cannot be listed throws the file system's error.
  static LocalModuleInventory scanDirectory(const std::filesystem::path& folder);

  // The inventory of these entries, sorted as a scan sorts them.
  static LocalModuleInventory fromEntries(std::vector<LocalModuleEntry> entries);
};

// The trimmed name when there is one; else, for a book table, "Book names
// (<stem>)" when the trimmed stem is not empty; else the file name.
std::string moduleResolvedDisplayName(const std::optional<std::string>& name, std::string_view fileName,
                                      ModuleKind kind, const std::optional<std::string>& booksStem = std::nullopt);

// The entry that a document file gives, or none for a file that cannot be
// read, decoded, parsed or classified. Never fails.
std::optional<LocalModuleEntry> classifyFile(const std::filesystem::path& path, const std::string& fileName);

}  // namespace lumenar
