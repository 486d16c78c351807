/*
 * Turns the module manager's state into the plain values the modules screen draws: row texts, chip
 * labels, action buttons, the layout choice and failure kinds. The functions keep no state of
 * their own and leave their input unchanged. Where a text has several possible sources they are
 * tried in a fixed order, and the trimming helpers make a blank text count as missing.
 */
#include "features/modules/models/module_screen_model.h"

#include <charconv>

#include "core/modules/module_display_name.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

std::string trimmedOrMissing(std::string_view text) {
  const std::string_view trimmed = trimOrmaxText(text);
  return std::string(trimmed.empty() ? kModuleTextMissing : trimmed);
}

std::optional<std::string> nonEmpty(std::string_view text) {
  const std::string_view trimmed = trimOrmaxText(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<std::string> editionName(const BibleCatalog* catalog, std::string_view key) {
  if (catalog == nullptr) return std::nullopt;
  const OrmaxBible* edition = catalog->byAbbr(key);
  return edition != nullptr ? nonEmpty(edition->meta().name) : std::nullopt;
}

std::optional<std::string> editionNameIgnoringCase(const BibleCatalog* catalog, std::string_view key) {
  if (catalog == nullptr) return std::nullopt;
  const std::u16string wanted = lowerCaseUtf16(key);
  for (const std::string& id : catalog->editionIds()) {
    if (lowerCaseUtf16(id) != wanted) continue;
    // An edition with a blank name does not end the search, since another id may differ from it
    // only in case.
    if (auto name = editionName(catalog, id)) return name;
  }
  return std::nullopt;
}

}  // namespace

std::string formatModuleSizeMb(std::int64_t bytes) {
  const double megabytes = static_cast<double>(bytes) / 1048576.0;
  // The limit is 104857.6 bytes: 104857 gives "< 0.1 MB" and 104858 gives "0.1 MB". Zero and
  // negative sizes take the same text as tiny ones.
  if (bytes <= 0 || megabytes < 0.1) return "< 0.1 MB";
  char buffer[64];
  // to_chars ignores the locale, which keeps the "." in every language. The largest int64 needs 15
  // characters here, so the buffer has room to spare.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, megabytes, std::chars_format::fixed, 1);
  if (error != std::errc()) return "< 0.1 MB";
  return std::string(buffer, end) + " MB";
}

ModuleRowTexts ModuleRowTexts::fromRow(const ModuleManagerRow& row) {
  ModuleRowTexts texts;
  texts.language = trimmedOrMissing(row.language);
  // The installed entry wins even when the catalog offers another version, and each branch sets
  // both texts so that version and size come from the same source.
  if (row.local) {
    texts.version = row.local->version;
    texts.size = formatModuleSizeMb(row.local->bytes);
  } else if (row.catalog) {
    texts.version = row.catalog->version;
    texts.size = formatModuleSizeMb(row.catalog->bytes);
  } else {
    texts.version = std::string(kModuleTextMissing);
    texts.size = std::string(kModuleTextMissing);
  }
  return texts;
}

ModuleSortState ModuleSortState::toggleSort(ModuleManagerSortColumn column) const {
  if (column == sortColumn) return {sortColumn, !ascending};
  return {column, true};
}

bool useStackedModuleList(double availableWidth, std::size_t rowCount) {
  // A width of exactly 560 keeps the table; 559 with one row stacks.
  return rowCount > 0 && availableWidth < kModuleTableMinWidth;
}

std::string labelForBibleModuleId(std::string_view id, const ModuleManagerState& state, const BibleCatalog* catalog) {
  if (state.catalog) {
    if (const CatalogModule* module = state.catalog->find(id)) {
      if (!module->name.empty()) return module->name;
    }
  }
  const LocalModuleEntry* entry = state.inventory.find(id);
  if (entry != nullptr) {
    if (auto name = nonEmpty(entry->displayName)) return *name;
    if (entry->editionKey) {
      if (auto name = editionName(catalog, *entry->editionKey)) return *name;
    }
  }
  // Neither the catalog nor the installed entry gave a name, so the id itself is taken apart. An
  // id that does not parse is shown whole.
  auto parsed = parseModuleId(id);
  if (!parsed) return std::string(id);
  if (parsed->kind != ModuleKind::bible) return parsed->rest;
  // The exact key goes first, so that of two editions whose keys differ only in case the one meant
  // is named.
  if (auto name = editionName(catalog, parsed->rest)) return *name;
  if (auto name = editionNameIgnoringCase(catalog, parsed->rest)) return *name;
  if (entry != nullptr && entry->editionKey && !entry->editionKey->empty()) return *entry->editionKey;
  return parsed->rest;
}

std::optional<ModuleActionButton> moduleRowActionButton(const ModuleManagerState& state, const ModuleManagerRow& row) {
  if (row.action == ModuleRowAction::noneShared) return std::nullopt;
  ModuleActionButton button;
  button.action = row.action;
  button.busy = state.busyModuleId == row.id;
  // isActionPending is also true for the running module, so busy is ruled out to keep the two
  // flags apart.
  button.waiting = !button.busy && state.isActionPending(row.id);
  // A row without a catalog module has no minimum version to test, so its install stays allowed.
  if (row.action == ModuleRowAction::install) button.allowed = !row.catalog || state.isInstallAllowed(*row.catalog);
  button.enabled = !button.busy && !button.waiting && button.allowed;
  return button;
}

ModuleActionFailure moduleActionFailureOf(const std::exception_ptr& error) {
  if (!error) return ModuleActionFailure::generic;
  try {
    // Rethrowing is how the type inside an exception_ptr is reached. An unknown block reason, like
    // any other exception, ends at the generic answer below.
    std::rethrow_exception(error);
  } catch (const ModuleUninstallBlockedException& blocked) {
    if (blocked.reason() == kUninstallBlockedLastBible) return ModuleActionFailure::lastEdition;
    if (blocked.reason() == kUninstallBlockedSharedBooks) return ModuleActionFailure::sharedBooks;
    if (blocked.reason() == kUninstallBlockedNotInstalled) return ModuleActionFailure::notInstalled;
  } catch (...) {
  }
  return ModuleActionFailure::generic;
}

}  // namespace lumenar
