#pragma once

// The module manager's state and the cells it is made of. The manager loads
// on first use (a scan of bibles/ and a catalog fetch), and its operations
// install, update and remove modules, after which the Bible catalog reloads so
// that editions, search and reader see what is on disk.
//
// Actions run one at a time. An action asked for while another runs waits
// for its turn and is listed in queuedModuleIds meanwhile; asking again for a
// module that is running or waiting does nothing. A refresh waits its turn
// too, so it never replaces the state of an action half done.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/modules/local_inventory.h"
#include "core/modules/module_catalog.h"
#include "core/modules/module_plans.h"
#include "core/state/container.h"
#include "features/modules/repositories/module_catalog_client.h"
#include "features/modules/repositories/module_install_repository.h"

namespace lumenar {

struct ModuleManagerState {
  // In the order of buildModuleManagerRows.
  std::vector<ModuleManagerRow> rows;
  // The catalog of the last successful fetch.
  std::optional<ModuleCatalogIndex> catalog;
  LocalModuleInventory inventory;
  // The error of the last catalog fetch, and its text (describeError).
  std::exception_ptr catalogError;
  std::string catalogErrorText;
  // The module whose install, update or removal is running.
  std::optional<std::string> busyModuleId;
  // Actions waiting for the running one, in the order they will run.
  std::vector<std::string> queuedModuleIds;

  bool operator==(const ModuleManagerState&) const = default;

  // A copy with this busy id (none clears it) and, when given, this
  // inventory and these rows; the catalog and its error stay.
  ModuleManagerState copyWith(std::optional<std::string> busyId,
                              std::optional<LocalModuleInventory> newInventory = std::nullopt,
                              std::optional<std::vector<ModuleManagerRow>> newRows = std::nullopt) const;

  // False only when this application is older than the module's
  // minAppVersion; an unreadable minimum allows the install.
  bool isInstallAllowed(const CatalogModule& module) const;

  // Whether an action of that module is running or waiting.
  bool isActionPending(std::string_view id) const;
};

class ModuleManagerNotifier : public AsyncNotifier<ModuleManagerState> {
 public:
  Task<ModuleManagerState> build() override;

  // The cell goes to loading, then to a fresh load; a load that fails (the
  // scan; a failed fetch only sets catalogError) leaves its error in the
  // cell and fails the task with it.
  Task<void> refreshCatalog();

  // A rescan with the catalog already held; nothing while the cell loads, a
  // whole load while it holds no value.
  Task<void> refreshLocalInventory();

  // Plans and installs the module with its requirements; nothing without a
  // catalog. Fails with the error of the failed step after the state has
  // been put back (rescanned when files may have changed).
  Task<void> installOrUpdate(std::string id);

  // Plans and carries out the removal; a blocked plan fails with
  // ModuleUninstallBlockedException.
  Task<void> uninstall(std::string id);

 private:
  struct Action;

  void publish(ModuleManagerState state);
  Task<void> runAction(std::string id, bool install);

  std::vector<std::string> queue_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The download settings: the base URL of module files and the limits of a
// download. Tests point it at a local server and tighten the limits.
inline constexpr auto moduleInstallSettingsProvider = makeProvider<ModuleInstallSettings>(
    "moduleInstallSettingsProvider",
    [](Ref&) { return ModuleInstallSettings{HttpModuleCatalogClient::defaultModuleBaseUrl(), {}}; });

// Where the module manager's debug lines go.
inline constexpr auto moduleDebugLogProvider =
    makeProvider<ModuleDebugLog>("moduleDebugLogProvider", [](Ref&) { return ModuleDebugLog(&writeModuleDebugLine); });

extern const ComputedProvider<std::shared_ptr<ModuleCatalogClient>> moduleCatalogClientProvider;
extern const ComputedProvider<std::shared_ptr<ModuleInstallRepository>> moduleInstallRepositoryProvider;
// Rescans whenever the Bible catalog cell changes; invalidated after every
// install and uninstall. No screen reads it.
extern const ComputedProvider<LocalModuleInventory> localModuleInventoryProvider;
extern const NotifierProvider<ModuleManagerNotifier> moduleManagerProvider;

}  // namespace lumenar
