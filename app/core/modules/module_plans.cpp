/*
 * Sets the catalog against the installed modules to build the module manager's rows and to plan
 * installs and uninstalls. A catalog module is tied to its installed entry by
 * localForCatalogModule, and biblesRequiringBookModule tells whether a book table is still in use;
 * rows and uninstall plans both rest on these two. Rows are sorted through keys computed
 * beforehand. The planners only return ids or a reason, or throw; they download and delete nothing
 * themselves.
 */
#include "core/modules/module_plans.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/bible_catalog/book_table_stack.h"
#include "core/modules/module_display_name.h"
#include "core/modules/module_version.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

constexpr std::string_view kEmbeddedNotesKey = "embedded_notes";

// Keeps the case, unlike lowerCaseUtf16. Comparing code units differs from comparing UTF-8 bytes:
// characters beyond U+FFFF, stored as surrogates, sort before U+E000 to U+FFFF.
std::u16string utf16Of(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

// compare may return any int; reducing it to -1, 0 or 1 makes it fit to be multiplied by a sort
// direction.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int compareUtf16(std::string_view a, std::string_view b) { return sign(utf16Of(a).compare(utf16Of(b))); }

std::string trimmedText(std::string_view text) { return std::string(trimOrmaxText(text)); }

// The installed entry's own language wins, trimmed but with its case kept; a missing or blank one
// falls back to the tag in the id, and then to an empty text.
std::string rowLanguage(const LocalModuleEntry* local, std::string_view id) {
  if (local != nullptr && local->language) {
    std::string language = trimmedText(*local->language);
    if (!language.empty()) return language;
  }
  return languageTagFromModuleId(id).value_or("");
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

ModuleManagerRow catalogRow(const CatalogModule& module, const LocalModuleEntry* local,
                            std::span<const std::string> stems, const ModuleCatalogIndex* catalog,
                            const LocalModuleInventory& inventory) {
  ModuleManagerRow row;
  row.id = module.id;
  // The installed entry may have been matched by file name alone, so its own kind takes precedence
  // over the catalog's.
  row.kind = local != nullptr ? local->kind : module.kind;
  if (module.embeddedNotes) row.noteKey = std::string(kEmbeddedNotesKey);
  if (local != nullptr && row.kind == ModuleKind::bibleBooks) {
    // Has to be filled in before the action is chosen, because a book table in use must not be
    // offered for removal.
    row.usedByBibleIds = biblesRequiringBookModule(stems, module.id, catalog, inventory);
  }
  row.linkedBibleIds = linkedBibleIdsForNotesRow(row.kind, local, &module);
  if (local == nullptr) {
    row.action = ModuleRowAction::install;
  } else if (isCatalogVersionNewer(module.version, local->version)) {
    // Tested before the sharing rule, so a book table that editions still use can be updated
    // although it cannot be removed.
    row.action = ModuleRowAction::update;
  } else if (row.kind != ModuleKind::bibleBooks || row.usedByBibleIds.empty()) {
    row.action = ModuleRowAction::remove;
  } else {
    row.action = ModuleRowAction::noneShared;
  }
  row.displayName = moduleManagerDisplayName(module.id, local, &module);
  row.language = rowLanguage(local, module.id);
  if (local != nullptr) row.local = *local;
  row.catalog = module;
  return row;
}

// Builds the row of an installed entry that no catalog module matched, so name, language and
// linked edition come from the entry and its id alone.
ModuleManagerRow localOnlyRow(const std::string& id, const LocalModuleEntry& entry) {
  ModuleManagerRow row;
  row.id = id;
  row.displayName = moduleManagerDisplayName(id, &entry);
  row.language = rowLanguage(&entry, id);
  row.kind = entry.kind;
  row.local = entry;
  row.action = ModuleRowAction::removeLocalOnly;
  if (entry.kind == ModuleKind::bibleNotes && entry.notesBibleAbbr && !entry.notesBibleAbbr->empty()) {
    row.linkedBibleIds = {moduleId(ModuleKind::bible, *entry.notesBibleAbbr)};
  }
  return row;
}

// The installed version goes first, so a row awaiting an update sorts by what is installed, not by
// what is offered. rowBytes follows the same rule.
std::string rowVersion(const ModuleManagerRow& row) {
  if (row.local) return row.local->version;
  if (row.catalog) return row.catalog->version;
  return "";
}

std::optional<std::int64_t> rowBytes(const ModuleManagerRow& row) {
  if (row.local) return row.local->bytes;
  if (row.catalog) return row.catalog->bytes;
  return std::nullopt;
}

// What rows are sorted by, worked out once a row: case mapping every text
// at each comparison would take most of a second for a big catalog.
struct RowSortKey {
  ModuleKind kind = ModuleKind::bible;
  std::u16string name;
  std::u16string id;
  // Trimmed, in lower case; empty without a language.
  std::u16string language;
  std::string version;
  std::optional<std::int64_t> bytes;
};

RowSortKey sortKeyOf(const ModuleManagerRow& row) {
  return RowSortKey{row.kind,          lowerCaseUtf16(row.displayName), utf16Of(row.id),
                    lowerCaseUtf16(trimmedText(row.language)), rowVersion(row), rowBytes(row)};
}

// Takes no direction: rows equal in the chosen column stay in ascending order of name, then id,
// even in a descending sort.
int tieBreak(const RowSortKey& a, const RowSortKey& b) {
  if (int order = sign(a.name.compare(b.name))) return order;
  return sign(a.id.compare(b.id));
}

// Empty texts come after non-empty ones.
int compareLanguageTags(const std::u16string& a, const std::u16string& b) {
  // Two empty tags are equal, which lets the caller go on to the tie-break.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  return sign(a.compare(b));
}

int compareRowBytes(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) {
  // An unknown size comes after any known one, and two unknown sizes are equal.
  if (!a || !b) return a.has_value() == b.has_value() ? 0 : (a ? -1 : 1);
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int compareRows(const RowSortKey& a, const RowSortKey& b, bool ascending, ModuleManagerSortColumn column) {
  const int direction = ascending ? 1 : -1;
  switch (column) {
    case ModuleManagerSortColumn::name:
      if (int order = sign(a.name.compare(b.name))) return order * direction;
      break;
    case ModuleManagerSortColumn::language:
      if (int order = compareLanguageTags(a.language, b.language)) {
        // The direction applies only when both rows have a language. Descending, "de" against "fr"
        // turns from -1 to 1, but "de" against an empty tag stays -1, so rows without a language
        // remain last either way.
        return !a.language.empty() && !b.language.empty() ? order * direction : order;
      }
      break;
    case ModuleManagerSortColumn::kind:
      if (a.kind != b.kind) return (a.kind < b.kind ? -1 : 1) * direction;
      break;
    case ModuleManagerSortColumn::version:
      if (int order = sign(compareModuleVersions(a.version, b.version))) return order * direction;
      break;
    case ModuleManagerSortColumn::size:
      // As with languages, rows of unknown size stay last in both directions.
      if (int order = compareRowBytes(a.bytes, b.bytes)) return a.bytes && b.bytes ? order * direction : order;
      break;
  }
  return tieBreak(a, b);
}

// The rows in the order of `before` on their keys; stable.
template <class Before>
std::vector<ModuleManagerRow> sortedByKeys(std::vector<ModuleManagerRow> rows, Before before) {
  std::vector<RowSortKey> keys;
  keys.reserve(rows.size());
  for (const ModuleManagerRow& row : rows) keys.push_back(sortKeyOf(row));
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices instead of rows, so that keys[i] goes on belonging to rows[i] throughout. Names
  // c, a, b give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before(keys[a], keys[b]); });
  std::vector<ModuleManagerRow> sorted;
  sorted.reserve(rows.size());
  // Each index occurs exactly once, so no row is moved from twice.
  for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
  return sorted;
}

// The catalog's modules by id; of two with one id, the later one.
std::unordered_map<std::string_view, const CatalogModule*> modulesById(const ModuleCatalogIndex& catalog) {
  std::unordered_map<std::string_view, const CatalogModule*> byId;
  byId.reserve(catalog.modules.size());
  // The keys are views of the modules' ids and the values point into the catalog's list, so the
  // map is valid only while the catalog lives unchanged.
  for (const CatalogModule& module : catalog.modules) byId.insert_or_assign(module.id, &module);
  return byId;
}

// A module being visited, and the next of its requirements to visit.
struct PlanStep {
  const CatalogModule* module;
  // Keeps the place in requiredIds while the requirements below this module are being visited.
  std::size_t nextRequirement = 0;
};

// Visits `id` and its requirements depth first, appending what needs a
// download after what it requires. A module is marked when it is entered, so
// a cycle ends at the module already entered. The walk keeps its own stack:
// a hostile catalog chains requirements as deep as it likes.
void addWithRequires(const ModuleCatalogIndex& catalog, const LocalModuleInventory& inventory, const std::string& id,
                     std::vector<std::string>& plan) {
  const auto byId = modulesById(catalog);
  std::unordered_set<std::string_view> visited;
  std::vector<PlanStep> path;
  auto enter = [&](std::string_view next) {
    // A module reached by a second route is passed over here, so it enters the plan at most once.
    // The views stay valid because they refer to `id` or to texts in the catalog, which outlive
    // the walk.
    if (!visited.insert(next).second) return;
    const auto found = byId.find(next);
    if (found == byId.end()) throw ModulePlanException("Missing required module: " + std::string(next));
    // Tested before the push, so the path never grows past the limit. Only the current chain
    // counts, not the number of modules visited.
    if (path.size() == kMaxModuleRequirementDepth) {
      throw ModulePlanException("Module requirements nest deeper than " + std::to_string(kMaxModuleRequirementDepth) +
                                " levels: " + id);
    }
    path.push_back({found->second});
  };
  enter(id);
  while (!path.empty()) {
    PlanStep& step = path.back();
    const CatalogModule& module = *step.module;
    if (step.nextRequirement < module.requiredIds.size()) {
      // The index moves on before enter runs, because its push_back may reallocate `path` and
      // leave `step` dangling. The loop then fetches the top of the stack afresh.
      enter(module.requiredIds[step.nextRequirement++]);
      continue;
    }
    // `module` refers to the catalog, not to the popped step, so it can still be used below.
    path.pop_back();
    const LocalModuleEntry* installed = localForCatalogModule(module, inventory);
    // Reached once all requirements are done: if A requires B and B requires C, the plan is C, B,
    // A. An installed module that is up to date is left out, yet its requirements have been
    // visited and may still be added.
    if (installed == nullptr || isCatalogVersionNewer(module.version, installed->version)) plan.push_back(module.id);
  }
}

ModuleUninstallPlan blocked(std::string_view reason) {
  ModuleUninstallPlan plan;
  plan.blockedReason = std::string(reason);
  return plan;
}

std::vector<std::string> booksNoEditionNeeds(const ModuleCatalogIndex* catalog, const LocalModuleInventory& remaining) {
  // The stems come from the remaining modules, not the full inventory, so tables already marked
  // for deletion no longer count.
  const std::vector<std::string> stems = remaining.bibleBooksStems();
  std::vector<std::string> ids;
  for (const auto& [id, entry] : remaining.byId) {
    if (entry.kind != ModuleKind::bibleBooks) continue;
    if (biblesRequiringBookModule(stems, id, catalog, remaining).empty()) ids.push_back(id);
  }
  return ids;
}

}  // namespace

// An edition needs the table if its catalog module lists it in "requires", or if the table's stem
// is in the stack that bibleBooksStackStems gives for the edition. Without a catalog only the
// second test applies, and an id that is not a book table's gives an empty list.
std::vector<std::string> biblesRequiringBookModule(std::span<const std::string> stems, std::string_view booksId,
                                                   const ModuleCatalogIndex* catalog,
                                                   const LocalModuleInventory& inventory) {
  auto books = parseModuleId(booksId);
  if (!books || books->kind != ModuleKind::bibleBooks) return {};
  std::vector<std::string> ids;
  for (const auto& [id, entry] : inventory.byId) {
    // Entries lacking an edition key or a language are skipped before either test, since the stack
    // cannot be worked out without both.
    if (entry.kind != ModuleKind::bible || !entry.editionKey || !entry.language) continue;
    const CatalogModule* module = catalog != nullptr ? catalog->find(id) : nullptr;
    if (module != nullptr && contains(module->requiredIds, booksId)) {
      ids.push_back(id);
      // Skipping the stack test here, and the break below, keep an edition from being listed
      // twice.
      continue;
    }
    for (const std::string& stem : bibleBooksStackStems(stems, *entry.editionKey, *entry.language)) {
      if (moduleId(ModuleKind::bibleBooks, stem) == booksId) {
        ids.push_back(id);
        break;
      }
    }
  }
  return ids;
}

const LocalModuleEntry* localForCatalogModule(const CatalogModule& module, const LocalModuleInventory& inventory) {
  if (const LocalModuleEntry* entry = inventory.find(module.id)) return entry;
  for (const auto& item : inventory.byId) {
    // The fallback finds a module installed under another id but with the catalog's file name. The
    // pointer leads into the inventory, so it must not outlive it.
    if (item.second.fileName == module.installName) return &item.second;
  }
  return nullptr;
}

// Accepts an installed id or a catalog id. The second matters when a module's file is installed
// but its entry has a different id; the result is null if neither way leads to an entry.
const LocalModuleEntry* resolveInstalledModule(const ModuleCatalogIndex* catalog,
                                               const LocalModuleInventory& inventory, std::string_view id) {
  if (const LocalModuleEntry* entry = inventory.find(id)) return entry;
  const CatalogModule* module = catalog != nullptr ? catalog->find(id) : nullptr;
  return module != nullptr ? localForCatalogModule(*module, inventory) : nullptr;
}

std::vector<ModuleManagerRow> buildModuleManagerRows(const ModuleCatalogIndex* catalog,
                                                     const LocalModuleInventory& inventory) {
  const std::vector<std::string> stems = inventory.bibleBooksStems();
  std::vector<ModuleManagerRow> rows;
  // Holds the entries' own ids, not the catalog's, since the two can differ after a match by file
  // name; otherwise such an entry would get a second row below.
  std::set<std::string> matched;
  if (catalog != nullptr) {
    for (const CatalogModule& module : catalog->modules) {
      const LocalModuleEntry* local = localForCatalogModule(module, inventory);
      if (local != nullptr) matched.insert(local->id);
      rows.push_back(catalogRow(module, local, stems, catalog, inventory));
    }
  }
  for (const std::string& id : inventory.ids) {
    if (matched.contains(id)) continue;
    if (const LocalModuleEntry* entry = inventory.find(id)) rows.push_back(localOnlyRow(id, *entry));
  }
  // Rows equal in kind and name keep the order they were added in, because the sort is stable:
  // catalog rows first, then those only installed.
  return sortedByKeys(std::move(rows), [](const RowSortKey& a, const RowSortKey& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.name < b.name;
  });
}

std::vector<ModuleManagerRow> sortModuleManagerRows(std::vector<ModuleManagerRow> rows, bool ascending,
                                                    ModuleManagerSortColumn column) {
  return sortedByKeys(std::move(rows), [&](const RowSortKey& a, const RowSortKey& b) {
    return compareRows(a, b, ascending, column) < 0;
  });
}

std::vector<std::string> planModuleInstall(const ModuleCatalogIndex& catalog, const LocalModuleInventory& inventory,
                                           std::string_view id) {
  // Checked before the walk so that an unknown requested id gets its own message, distinct from
  // that of a missing requirement.
  if (catalog.find(id) == nullptr) throw ModulePlanException("Unknown module: " + std::string(id));
  std::vector<std::string> plan;
  addWithRequires(catalog, inventory, std::string(id), plan);
  // Empty when the module and everything it requires are installed and up to date.
  return plan;
}

// Blocking reasons are tested first and end the planning with nothing to delete. Otherwise the
// plan starts from the entry itself, adds the notes of a removed edition, and then adds book
// tables that no remaining edition needs.
ModuleUninstallPlan planModuleUninstall(const ModuleCatalogIndex* catalog, const LocalModuleInventory& inventory,
                                        std::string_view id) {
  const LocalModuleEntry* entry = resolveInstalledModule(catalog, inventory, id);
  if (entry == nullptr) return blocked(kUninstallBlockedNotInstalled);
  // At least one edition has to stay installed, so the last one cannot be removed.
  if (entry->kind == ModuleKind::bible && inventory.installedBibleCount() <= 1) {
    return blocked(kUninstallBlockedLastBible);
  }
  if (entry->kind == ModuleKind::bibleBooks &&
      !biblesRequiringBookModule(inventory.bibleBooksStems(), entry->id, catalog, inventory).empty()) {
    return blocked(kUninstallBlockedSharedBooks);
  }

  ModuleUninstallPlan plan;
  // Uses the entry's id, which may differ from the one asked for when the entry was found through
  // the catalog.
  std::vector<std::string> ids = {entry->id};
  if (entry->kind == ModuleKind::bible && entry->editionKey) {
    plan.purgeBibleAbbrs.push_back(*entry->editionKey);
    for (const auto& [notesId, notes] : inventory.byId) {
      // The edition key is known to be set here, so notes that name no edition do not match.
      if (notes.kind == ModuleKind::bibleNotes && notes.notesBibleAbbr == entry->editionKey && !contains(ids, notesId)) {
        ids.push_back(notesId);
      }
    }
  }
  // Runs for every kind of module, so unused book tables go even when only notes are removed. Each
  // pass tests the inventory without the ids collected so far, since dropping a table also changes
  // the stems that the next test sees; a pass that finds nothing ends the loop.
  while (true) {
    bool added = false;
    for (const std::string& booksId : booksNoEditionNeeds(catalog, inventory.without(ids))) {
      ids.push_back(booksId);
      added = true;
    }
    if (!added) break;
  }
  // Gives a fixed order by UTF-16 code units, whatever order the ids were found in; it says
  // nothing about which module requires which.
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) { return compareUtf16(a, b) < 0; });
  plan.idsToDelete = std::move(ids);
  return plan;
}

}  // namespace lumenar
