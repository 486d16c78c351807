/*
 * Works out what the module manager shows for a module from two optional sources, the catalog
 * module and the installed entry, either of which may be null. Both lookups ask the catalog first
 * and fall back to the installed entry. The lower-casing function stands apart and makes keys for
 * comparing names.
 */
#include "core/modules/module_display_name.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <optional>

#include "core/modules/local_inventory.h"
#include "core/modules/module_catalog.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

std::optional<std::string> nonBlank(std::string_view text) {
  const std::string_view trimmed = trimOrmaxText(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

std::u16string lowerCaseUtf16(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps the result the same whatever language the user runs; Turkish rules, for
  // one, would map "I" to a dotless i.
  unicode.toLower(icu::Locale::getRoot());
  // The length is passed along because the ICU buffer need not end in a zero.
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

std::string moduleManagerDisplayName(std::string_view id, const LocalModuleEntry* entry,
                                     const CatalogModule* catalog) {
  if (catalog != nullptr) {
    if (auto name = nonBlank(catalog->name)) return *name;
  }
  if (entry != nullptr) {
    if (auto name = nonBlank(entry->displayName)) return *name;
    if (auto file = nonBlank(entry->fileName)) return *file;
  }
  return std::string(id);
}

std::vector<std::string> linkedBibleIdsForNotesRow(ModuleKind kind, const LocalModuleEntry* entry,
                                                   const CatalogModule* catalog) {
  if (kind != ModuleKind::bibleNotes) return {};
  // An empty "links" counts as absent, so the installed entry still gets its turn.
  if (catalog != nullptr && catalog->links && !catalog->links->empty()) return {*catalog->links};
  if (entry != nullptr && entry->notesBibleAbbr && !entry->notesBibleAbbr->empty()) {
    // "links" is already a full id, while the installed entry holds only the rest, so "fr.abc"
    // becomes "bible:fr.abc" here.
    return {moduleId(ModuleKind::bible, *entry->notesBibleAbbr)};
  }
  return {};
}

}  // namespace lumenar
