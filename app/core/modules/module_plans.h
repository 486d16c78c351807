#pragma once

// What may be done about each module: the module manager's rows (the online
// catalog merged with what is installed, one action per row), their display
// order, and the two plans that the installer carries out: the modules to
// download for an install or update, and the files to delete (with the search
// caches to purge) for an uninstall, or the reason why nothing may go.
//
// Everything here is a pure function of its arguments.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error.h"
#include "core/modules/local_inventory.h"
#include "core/modules/module_catalog.h"

namespace lumenar {

enum class ModuleRowAction {
  install,          // not installed
  update,           // installed; the catalog holds a newer version
  remove,           // installed; may be removed
  removeLocalOnly,  // installed; not in the catalog
  noneShared,       // an installed book table that installed editions still need
};

enum class ModuleManagerSortColumn { name, language, kind, version, size };

struct ModuleManagerRow {
  // The catalog module's id, or the local id of a module the catalog lacks.
  std::string id;
  std::string displayName;
  // Possibly empty.
  std::string language;
  ModuleKind kind = ModuleKind::bible;
  std::optional<LocalModuleEntry> local;
  std::optional<CatalogModule> catalog;
  ModuleRowAction action = ModuleRowAction::install;
  // For an installed book table, the installed editions that need it.
  std::vector<std::string> usedByBibleIds;
  // For notes, the "bible:" id of their edition (at most one).
  std::vector<std::string> linkedBibleIds;
  // "embedded_notes" when the catalog says the edition carries its notes.
  std::optional<std::string> noteKey;

  bool operator==(const ModuleManagerRow&) const = default;
};

// Codes of a blocked uninstall, for the debug line and for the screen to say why.
inline constexpr std::string_view kUninstallBlockedNotInstalled = "Module not installed";
inline constexpr std::string_view kUninstallBlockedLastBible = "last_bible";
inline constexpr std::string_view kUninstallBlockedSharedBooks = "shared_books";

struct ModuleUninstallPlan {
  // Sorted by UTF-16 code units.
  std::vector<std::string> idsToDelete;
  // Edition keys whose search-index caches go too.
  std::vector<std::string> purgeBibleAbbrs;
  // One of the codes above; a blocked plan has two empty lists.
  std::optional<std::string> blockedReason;

  bool operator==(const ModuleUninstallPlan&) const = default;
};

// An install plan that cannot be made: "Unknown module: <id>", "Missing
// required module: <id>" or a chain of requirements too long.
class ModulePlanException : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string message() const { return what(); }
};

// The installed editions that need the book table `booksId`, in inventory
// order: an edition with both an edition key and a language needs it when its
// catalog module requires it, or when the table is one of the tables that
// would stack over the edition (`stems`: the installed tables' stems).
std::vector<std::string> biblesRequiringBookModule(std::span<const std::string> stems, std::string_view booksId,
                                                   const ModuleCatalogIndex* catalog,
                                                   const LocalModuleInventory& inventory);

// The installed entry of a catalog module: the entry of its id, else the first
// entry stored under its install name.
const LocalModuleEntry* localForCatalogModule(const CatalogModule& module, const LocalModuleInventory& inventory);

// The same for an id, looked up in the catalog when it names no entry.
const LocalModuleEntry* resolveInstalledModule(const ModuleCatalogIndex* catalog,
                                               const LocalModuleInventory& inventory, std::string_view id);

// One row per catalog module, then one local-only row per installed id that
// no catalog module matched; by kind, then by display name in lower case.
std::vector<ModuleManagerRow> buildModuleManagerRows(const ModuleCatalogIndex* catalog,
                                                     const LocalModuleInventory& inventory);

// A sorted copy; ties go by display name in lower case, then id, always
// ascending. Rows without a language, and rows without a size, stay last in
// both directions.
std::vector<ModuleManagerRow> sortModuleManagerRows(std::vector<ModuleManagerRow> rows, bool ascending,
                                                    ModuleManagerSortColumn column);

// Far longer than any real chain of requirements (an edition needs its book
// names, notes their edition): a catalog whose chain goes further is refused.
inline constexpr std::size_t kMaxModuleRequirementDepth = 256;

// The ids to download for `id`, requirements first, each once; installed and
// current modules are left out but their requirements are still visited.
// Throws ModulePlanException, also "Module requirements nest deeper than 256
// levels: <id>" for a chain of requirements longer than
// kMaxModuleRequirementDepth modules.
std::vector<std::string> planModuleInstall(const ModuleCatalogIndex& catalog, const LocalModuleInventory& inventory,
                                           std::string_view id);

// The files to delete for `id`: the module, an edition's notes, and every
// book table that no remaining edition needs; or the reason why not.
ModuleUninstallPlan planModuleUninstall(const ModuleCatalogIndex* catalog, const LocalModuleInventory& inventory,
                                        std::string_view id);

}  // namespace lumenar
