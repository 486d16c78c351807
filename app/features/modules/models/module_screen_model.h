#pragma once

// What the modules screen shows, computed without the toolkit: the texts of
// a row, the sort state, the chips' labels, the action button of a row, the
// layout choice and what a failed action should say.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/bible_catalog/bible_catalog.h"
#include "core/modules/module_plans.h"
#include "features/modules/providers/modules_provider.h"

namespace lumenar {

// Shown where a row has no language, version or size.
inline constexpr std::string_view kModuleTextMissing = "\u2014";

// "< 0.1 MB" up to 0.1 MB, else the size in MB with one decimal and a "."
// in every language: 1572864 gives "1.5 MB".
std::string formatModuleSizeMb(std::int64_t bytes);

struct ModuleRowTexts {
  std::string language;
  std::string version;
  std::string size;

  bool operator==(const ModuleRowTexts&) const = default;

  // The installed entry's version and size when installed, else the catalog
  // module's; the trimmed language; kModuleTextMissing for what is missing.
  static ModuleRowTexts fromRow(const ModuleManagerRow& row);
};

// The screen's sort: by kind, ascending, at each opening.
struct ModuleSortState {
  ModuleManagerSortColumn sortColumn = ModuleManagerSortColumn::kind;
  bool ascending = true;

  bool operator==(const ModuleSortState&) const = default;

  // The column in use flips the direction; another column sorts ascending.
  ModuleSortState toggleSort(ModuleManagerSortColumn column) const;
};

// Below this width the rows stack; with no rows the table shows at any width.
inline constexpr double kModuleTableMinWidth = 560;
bool useStackedModuleList(double availableWidth, std::size_t rowCount);

// The label of an edition chip on a "Used by:" or "For:" line: the catalog's
// name, the installed entry's, the loaded edition's, else a key.
std::string labelForBibleModuleId(std::string_view id, const ModuleManagerState& state, const BibleCatalog* catalog);

struct ModuleActionButton {
  ModuleRowAction action = ModuleRowAction::install;
  // The row's action runs: a progress indicator instead of the icon.
  bool busy = false;
  // The row's action waits for the running one.
  bool waiting = false;
  // For an install: whether this application may install the module.
  bool allowed = true;
  bool enabled = true;

  bool operator==(const ModuleActionButton&) const = default;
};

// None for noneShared rows (no button).
std::optional<ModuleActionButton> moduleRowActionButton(const ModuleManagerState& state, const ModuleManagerRow& row);

// What a failed action dialog should explain.
enum class ModuleActionFailure {
  generic,       // "Check your connection and try again."
  lastEdition,   // the only installed edition cannot be removed
  sharedBooks,   // installed editions still use these book names
  notInstalled,  // the module is no longer installed
};
ModuleActionFailure moduleActionFailureOf(const std::exception_ptr& error);

}  // namespace lumenar
