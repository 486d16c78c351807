/*
 * Turns ormax files into inventory entries. A scan hands each candidate file to classifyFile,
 * which reads the front matter, takes the kind from the header type and lets the builder for that
 * kind derive id, display name and language. fromEntries then sorts the entries and merges equal
 * ids. A file that fails on the way drops out alone, so one broken document does not hide the
 * others.
 */
#include "core/modules/local_inventory.h"

#include <algorithm>

#include "core/base/utf16.h"
#include "core/modules/module_version.h"
#include "core/ormax/ormax_reader.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

// A value's text form, trimmed; none when absent, null or blank.
std::optional<std::string> headerScalar(const PlainValue* value) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  const std::string text = plainToText(*value);
  const std::string_view trimmed = trimOrmaxText(text);
  if (trimmed.empty()) return std::nullopt;
  // `trimmed` is a view into the local `text`, so the result has to be a copy.
  return std::string(trimmed);
}

// A string's trimmed text; none for another kind of value or a blank text.
std::optional<std::string> stringText(const PlainValue* value) {
  if (value == nullptr || !value->isText()) return std::nullopt;
  const std::string_view trimmed = trimOrmaxText(value->asText());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Accepts a null map, so that booksEntry can treat a missing section like a section without the
// key.
const PlainValue* find(const PlainMap* map, std::string_view key) { return map ? map->find(key) : nullptr; }

struct Document {
  OrmaxReader reader;
  std::string type;
  std::int64_t bytes = 0;
};

// Throws on an unreadable or malformed file; classifyFile turns that into no entry. Only the
// prefix is decoded, but `bytes` is the size of the whole file.
Document readFrontMatter(const fs::path& path) {
  const std::string prefix = readOrmaxFrontMatterPrefix(path);
  requireValidUtf8(prefix);
  Document document;
  document.reader = OrmaxReader::parse(prefix);
  document.type = ormaxHeaderType(document.reader);
  document.bytes = static_cast<std::int64_t>(fs::file_size(path));
  return document;
}

// The `entry` passed in already holds file name, path, size and version. "id" wins over "abbr",
// which counts only when "id" is absent, null or blank; with neither, the file names no module and
// gives no entry.
std::optional<LocalModuleEntry> bibleEntry(const PlainMap& section, LocalModuleEntry entry) {
  auto key = headerScalar(section.find("id"));
  if (!key) key = headerScalar(section.find("abbr"));
  if (!key) return std::nullopt;
  entry.kind = ModuleKind::bible;
  entry.id = moduleId(ModuleKind::bible, *key);
  entry.editionKey = *key;
  entry.displayName = moduleResolvedDisplayName(headerScalar(section.find("name")), entry.fileName, entry.kind);
  entry.language = headerScalar(section.find("language"));
  return entry;
}

// The id comes from the file name, not from the header, so a book table needs no section, and
// renaming its file changes its id. A name or language counts only when it is a string.
std::optional<LocalModuleEntry> booksEntry(const PlainMap* section, LocalModuleEntry entry) {
  auto stem = bibleBooksStemFromInstallName(entry.fileName);
  if (!stem) return std::nullopt;
  entry.kind = ModuleKind::bibleBooks;
  entry.id = moduleId(ModuleKind::bibleBooks, *stem);
  entry.displayName =
      moduleResolvedDisplayName(stringText(find(section, "name")), entry.fileName, entry.kind, *stem);
  entry.language = stringText(find(section, "language"));
  return entry;
}

std::optional<LocalModuleEntry> notesEntry(const PlainMap& section, LocalModuleEntry entry) {
  // The edition may be written as one flat key "bible.abbr" or as "abbr" inside a "bible" map; the
  // flat key wins. The id is built from that edition, so two notes files for one edition share an
  // id and merge in fromEntries.
  auto target = headerScalar(section.find("bible.abbr"));
  if (!target) {
    const PlainValue* bible = section.find("bible");
    if (bible != nullptr && bible->isMap()) target = headerScalar(bible->asMap().find("abbr"));
  }
  if (!target) return std::nullopt;
  entry.kind = ModuleKind::bibleNotes;
  entry.id = moduleId(ModuleKind::bibleNotes, *target);
  entry.notesBibleAbbr = *target;
  entry.displayName = moduleResolvedDisplayName(stringText(section.find("name")), entry.fileName, entry.kind);
  entry.language = stringText(section.find("language"));
  return entry;
}

std::optional<LocalModuleEntry> classify(const fs::path& path, const std::string& fileName) {
  const Document document = readFrontMatter(path);
  auto kind = moduleKindFromType(document.type);
  if (!kind) return std::nullopt;
  // The section carries the same name as the header type. One that is present but no map rejects
  // the file for every kind; a missing one is fatal only for editions and notes, as the switch
  // below decides.
  const PlainValue* sectionValue = document.reader.fields().find(document.type);
  if (sectionValue != nullptr && !sectionValue->isMap()) return std::nullopt;
  const PlainMap* section = sectionValue != nullptr ? &sectionValue->asMap() : nullptr;

  LocalModuleEntry entry;
  entry.fileName = fileName;
  entry.path = path.string();
  entry.bytes = document.bytes;
  entry.version = section != nullptr ? moduleVersionFromOrmaxHeaderField(section->find("version")) : "0";
  switch (*kind) {
    case ModuleKind::bible:
      if (section == nullptr) return std::nullopt;
      return bibleEntry(*section, std::move(entry));
    case ModuleKind::bibleBooks:
      return booksEntry(section, std::move(entry));
    case ModuleKind::bibleNotes:
      if (section == nullptr) return std::nullopt;
      return notesEntry(*section, std::move(entry));
  }
  // Reached only if `kind` holds none of the listed values.
  return std::nullopt;
}

// File names as UTF-16 code units; a name that is no UTF-8 sorts by bytes.
std::u16string sortKey(const std::string& name) {
  try {
    // UTF-16 order differs from byte order above U+FFFF: U+1F600 starts with the unit D83D and
    // sorts before U+FF01, while its UTF-8 bytes would put it after.
    return utf8ToUtf16(name);
  } catch (const FormatException&) {
    return std::u16string(name.begin(), name.end());
  }
}

// symlink_status does not follow links, so a link to a regular file is refused as well.
bool isRegularFileNotLink(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.symlink_status(error).type() == fs::file_type::regular && !error;
}

}  // namespace

std::string moduleResolvedDisplayName(const std::optional<std::string>& name, std::string_view fileName,
                                      ModuleKind kind, const std::optional<std::string>& booksStem) {
  if (name) {
    const std::string_view trimmed = trimOrmaxText(*name);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  if (kind != ModuleKind::bibleBooks) return std::string(fileName);
  // Trimming here only tests for a blank stem; the stem is shown as it was passed.
  if (booksStem && !trimOrmaxText(*booksStem).empty()) return "Book names (" + *booksStem + ")";
  return std::string(fileName);
}

std::optional<LocalModuleEntry> classifyFile(const fs::path& path, const std::string& fileName) {
  try {
    return classify(path, fileName);
  } catch (...) {
    // Catches everything, not only format errors, so that a scan goes on whatever one file throws.
    return std::nullopt;
  }
}

// A linear search, because `byId` is a vector that keeps file-name order instead of sorting by id.
const LocalModuleEntry* LocalModuleInventory::find(std::string_view id) const {
  for (const auto& [key, entry] : byId) {
    if (key == id) return &entry;
  }
  return nullptr;
}

std::size_t LocalModuleInventory::installedBibleCount() const {
  return static_cast<std::size_t>(std::count_if(byId.begin(), byId.end(), [](const auto& item) {
    return item.second.kind == ModuleKind::bible;
  }));
}

std::vector<std::string> LocalModuleInventory::bibleBooksStems() const {
  std::vector<std::string> stems;
  for (const auto& [id, entry] : byId) {
    if (entry.kind != ModuleKind::bibleBooks) continue;
    // Relies on the id beginning with the prefix of its kind; what follows the prefix is the stem.
    stems.push_back(id.substr(moduleKindPrefix(ModuleKind::bibleBooks).size()));
  }
  return stems;
}

// Filters both lists, so that they keep agreeing. An id that several files share disappears with
// all its occurrences; an entry that a later file had replaced does not come back.
LocalModuleInventory LocalModuleInventory::without(const std::vector<std::string>& removedIds) const {
  auto removed = [&](const std::string& id) {
    return std::find(removedIds.begin(), removedIds.end(), id) != removedIds.end();
  };
  LocalModuleInventory rest;
  for (const auto& item : byId) {
    if (!removed(item.first)) rest.byId.push_back(item);
  }
  for (const auto& id : ids) {
    if (!removed(id)) rest.ids.push_back(id);
  }
  return rest;
}

// Files a, b and c with the ids X, Y and X give the `ids` X, Y, X and the `byId` order X, Y, where
// X holds the entry of c. The sort is stable, so among equal file names the later input wins.
LocalModuleInventory LocalModuleInventory::fromEntries(std::vector<LocalModuleEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const LocalModuleEntry& a, const LocalModuleEntry& b) {
    return sortKey(a.fileName) < sortKey(b.fileName);
  });
  LocalModuleInventory inventory;
  for (LocalModuleEntry& entry : entries) {
    // Copied before the entry is moved from below.
    inventory.ids.push_back(entry.id);
    auto same = std::find_if(inventory.byId.begin(), inventory.byId.end(),
                             [&](const auto& item) { return item.first == entry.id; });
    if (same != inventory.byId.end()) {
      // Only the value is replaced; the id keeps the place that its first file gave it.
      same->second = std::move(entry);
    } else {
      std::string id = entry.id;
      inventory.byId.emplace_back(std::move(id), std::move(entry));
    }
  }
  return inventory;
}

LocalModuleInventory LocalModuleInventory::scanDirectory(const fs::path& folder) {
  std::error_code missing;
  if (!fs::exists(folder, missing)) return {};
  std::vector<LocalModuleEntry> entries;
  // The throwing iterator is used on purpose of the contract: a folder that exists but cannot be
  // listed must not look like one with nothing installed.
  for (const fs::directory_entry& item : fs::directory_iterator(folder)) {
    const std::string fileName = item.path().filename().string();
    // The suffix test also passes over the "<name>.ormax.replacing" backups of an unfinished
    // replacement.
    if (!fileName.ends_with(".ormax") || !isRegularFileNotLink(item)) continue;
    if (auto entry = classifyFile(item.path(), fileName)) entries.push_back(std::move(*entry));
  }
  return fromEntries(std::move(entries));
}

}  // namespace lumenar
