/*
 * Holds the module manager's state and runs its refreshes, installs and removals as coroutines. An
 * action joins the queue, waits for its turn, marks its module busy, scans, plans, changes the
 * files and publishes a full reload, or puts the earlier state back if a step failed. Scans,
 * fetches and row building suspend the coroutine, so a weak token made from alive_ tells it
 * afterwards whether the notifier still exists.
 */
#include "features/modules/providers/modules_provider.h"

#include <algorithm>

#include "core/app_update/app_semver.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/modules/https/https_client_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/loop_task.h"

namespace lumenar {

namespace {

using State = ModuleManagerState;

// The catalog and the inventory with the rows made of them. The rows of a
// big catalog take a while to make: that happens off the loop, with the
// catalog and the inventory moved there and back.
struct WithRows {
  std::optional<ModuleCatalogIndex> catalog;
  LocalModuleInventory inventory;
  std::vector<ModuleManagerRow> rows;
};

Task<WithRows> withRows(EventLoop& loop, std::optional<ModuleCatalogIndex> catalog, LocalModuleInventory inventory) {
  return runOffLoop(loop, [catalog = std::move(catalog), inventory = std::move(inventory)]() mutable {
    WithRows made;
    // The rows come first, because the next two lines move their sources away; the lambda is
    // mutable to allow those moves.
    made.rows = buildModuleManagerRows(catalog ? &*catalog : nullptr, inventory);
    made.catalog = std::move(catalog);
    made.inventory = std::move(inventory);
    return made;
  });
}

// A failed scan fails the whole load. A failed fetch only fills catalogError, and the rows are
// then made from the inventory alone. The shared pointers are taken by value, so both objects
// outlive the suspensions.
Task<State> loadStateFrom(EventLoop& loop, std::shared_ptr<ModuleInstallRepository> repository,
                          std::shared_ptr<ModuleCatalogClient> client) {
  State state;
  LocalModuleInventory inventory = co_await repository->scanLocalAsync();
  std::optional<ModuleCatalogIndex> catalog;
  try {
    catalog = co_await client->fetchIndex();
  } catch (...) {
    // C++ allows no co_await inside a handler, so the error is only stored here and the load goes
    // on below.
    state.catalogError = std::current_exception();
  }
  if (state.catalogError) state.catalogErrorText = describeError(state.catalogError);
  WithRows made = co_await withRows(loop, std::move(catalog), std::move(inventory));
  state.catalog = std::move(made.catalog);
  state.inventory = std::move(made.inventory);
  state.rows = std::move(made.rows);
  co_return state;
}

Task<State> rescanned(EventLoop& loop, State state, LocalModuleInventory inventory) {
  // The catalog is copied, since state keeps its own for the result; only the inventory and the
  // rows are taken back.
  WithRows made = co_await withRows(loop, state.catalog, std::move(inventory));
  co_return state.copyWith(std::nullopt, std::move(made.inventory), std::move(made.rows));
}

}  // namespace

State State::copyWith(std::optional<std::string> busyId, std::optional<LocalModuleInventory> newInventory,
                      std::optional<std::vector<ModuleManagerRow>> newRows) const {
  State next = *this;
  // Assigned even when empty, unlike the two below: passing none is how an action drops its busy
  // mark.
  next.busyModuleId = std::move(busyId);
  if (newInventory) next.inventory = std::move(*newInventory);
  if (newRows) next.rows = std::move(*newRows);
  return next;
}

bool State::isInstallAllowed(const CatalogModule& module) const {
  return compareSemVerCore(module.minAppVersion) != SemVerComparison::older;
}

bool State::isActionPending(std::string_view id) const {
  return busyModuleId == id || std::find(queuedModuleIds.begin(), queuedModuleIds.end(), id) != queuedModuleIds.end();
}

// What one action holds while it runs.
struct ModuleManagerNotifier::Action {
  std::shared_ptr<ModuleInstallRepository> repository;
  std::shared_ptr<ModuleCatalogClient> client;
  ModuleDebugLog debugLog;
};

Task<State> ModuleManagerNotifier::build() {
  return loadStateFrom(loop(), ref().read(moduleInstallRepositoryProvider), ref().read(moduleCatalogClientProvider));
}

void ModuleManagerNotifier::publish(State state) {
  // A state prepared earlier may carry an old list or none. If module B was queued while A ran,
  // A's freshly loaded state gets B here.
  state.queuedModuleIds = queue_;
  setData(std::move(state));
}

Task<void> ModuleManagerNotifier::refreshCatalog() {
  // Expires with the notifier. This copy lives in the coroutine, so it can be asked even when the
  // notifier's members can no longer be touched.
  const std::weak_ptr<int> alive = alive_;
  // turn is not read again; it is held to the end of the coroutine so that operations run one at a
  // time.
  auto turn = co_await beginOperation();
  setState(AsyncValue<State>::loading());
  std::exception_ptr failure;
  try {
    State loaded = co_await loadStateFrom(loop(), ref().read(moduleInstallRepositoryProvider),
                                          ref().read(moduleCatalogClientProvider));
    if (alive.expired()) co_return;
    publish(std::move(loaded));
  } catch (...) {
    failure = std::current_exception();
  }
  if (alive.expired() || !failure) co_return;
  setState(AsyncValue<State>::withError(failure));
  std::rethrow_exception(failure);
}

Task<void> ModuleManagerNotifier::refreshLocalInventory() {
  const std::weak_ptr<int> alive = alive_;
  auto turn = co_await beginOperation();
  if (state().isLoading()) co_return;
  auto repository = ref().read(moduleInstallRepositoryProvider);
  if (!state().hasValue()) {
    State loaded = co_await loadStateFrom(loop(), repository, ref().read(moduleCatalogClientProvider));
    if (!alive.expired()) publish(std::move(loaded));
    co_return;
  }
  LocalModuleInventory inventory = co_await repository->scanLocalAsync();
  if (alive.expired() || !state().hasValue()) co_return;
  // The value is read after the scan, because an action asked for meanwhile publishes its place in
  // the queue without waiting for a turn.
  State next = co_await rescanned(loop(), state().value(), std::move(inventory));
  if (alive.expired() || !state().hasValue()) co_return;
  publish(std::move(next));
}

Task<void> ModuleManagerNotifier::installOrUpdate(std::string id) { return runAction(std::move(id), true); }

Task<void> ModuleManagerNotifier::uninstall(std::string id) { return runAction(std::move(id), false); }

Task<void> ModuleManagerNotifier::runAction(std::string id, bool install) {
  auto canRun = [install](const AsyncValue<State>& value) {
    // An install cannot be planned without a catalog; a removal can. This test is also what makes
    // dereferencing the catalog valid for an install further down.
    return value.hasValue() && (!install || value.value().catalog.has_value());
  };
  if (!canRun(state()) || state().value().isActionPending(id)) co_return;
  const std::weak_ptr<int> alive = alive_;
  // Queued and published before the first suspension: isActionPending reads the published state,
  // so a second request for the same id made during the wait is turned away above.
  queue_.push_back(id);
  publish(state().value());

  auto turn = co_await beginOperation();
  std::erase(queue_, id);
  // The cell may have changed during the wait, for instance through a refresh whose fetch failed
  // and left no catalog. Publishing again then takes the id off the waiting list.
  if (!canRun(state())) {
    if (state().hasValue()) publish(state().value());
    co_return;
  }
  // A copy for the whole action: the catalog pointer below points into it, and a failure puts it
  // back, however often the published state is replaced meanwhile.
  const State before = state().value();
  publish(before.copyWith(id));
  Action action{ref().read(moduleInstallRepositoryProvider), ref().read(moduleCatalogClientProvider),
                ref().read(moduleDebugLogProvider)};
  const ModuleCatalogIndex* catalog = before.catalog ? &*before.catalog : nullptr;

  std::exception_ptr failure;
  bool filesTouched = false;
  try {
    // The plan is made against the disk as it is now; the inventory in the state may be older.
    LocalModuleInventory inventory = co_await action.repository->scanLocalAsync();
    if (install) {
      std::vector<std::string> plan = planModuleInstall(*catalog, inventory, id);
      // An empty plan leaves nothing to install: the busy mark goes and the task succeeds without
      // a reload.
      if (plan.empty()) {
        if (!alive.expired()) publish(before.copyWith(std::nullopt));
        co_return;
      }
      // Set before the await, so that an install that throws half way still leads to the rescan
      // below. Errors from the scan or the planning leave it false.
      filesTouched = true;
      co_await action.repository->installModules(*before.catalog, std::move(plan));
    } else {
      ModuleUninstallPlan plan = planModuleUninstall(catalog, inventory, id);
      // Read before the plan is moved away. A blocked plan removes nothing, so its failure
      // restores the old state without a rescan.
      filesTouched = !plan.blockedReason;
      co_await action.repository->uninstallModules(std::move(plan));
    }
    if (alive.expired()) co_return;
    container().invalidate(localModuleInventoryProvider);
    container().invalidate(bibleCatalogProvider);
    State loaded = co_await loadStateFrom(loop(), action.repository, action.client);
    if (alive.expired()) co_return;
    publish(std::move(loaded));
  } catch (...) {
    // The recovery needs co_await, which a handler may not contain, so it follows the try block.
    failure = std::current_exception();
  }
  if (alive.expired() || !failure) co_return;

  action.debugLog(std::string(install ? "Module install failed for " : "Module uninstall failed for ") + id + ": " +
                  describeError(failure));
  // A plan that failed half way, or a removal that deleted some files, has
  // changed what is on disk: everything that shows it reloads.
  State restored = before.copyWith(std::nullopt);
  if (filesTouched) {
    container().invalidate(localModuleInventoryProvider);
    container().invalidate(bibleCatalogProvider);
    std::optional<LocalModuleInventory> inventory;
    // An error of this rescan is dropped: the first failure is the one to report, and the rows
    // from before the action come back instead.
    try {
      inventory = co_await action.repository->scanLocalAsync();
    } catch (...) {
    }
    if (alive.expired()) co_return;
    if (inventory) restored = co_await rescanned(loop(), before, std::move(*inventory));
    if (alive.expired()) co_return;
  }
  publish(std::move(restored));
  std::rethrow_exception(failure);
}

// constinit has these cells ready before any dynamic initialization, so start-up code in other
// places can refer to them in any order.
constinit const ComputedProvider<std::shared_ptr<ModuleCatalogClient>> moduleCatalogClientProvider =
    makeProvider<std::shared_ptr<ModuleCatalogClient>>(
        "moduleCatalogClientProvider", [](Ref& ref) -> std::shared_ptr<ModuleCatalogClient> {
          return std::make_shared<HttpModuleCatalogClient>(ref.loop(), ref.read(httpsClientProvider));
        });

constinit const ComputedProvider<std::shared_ptr<ModuleInstallRepository>> moduleInstallRepositoryProvider =
    makeProvider<std::shared_ptr<ModuleInstallRepository>>("moduleInstallRepositoryProvider", [](Ref& ref) {
      return std::make_shared<ModuleInstallRepository>(ref.loop(), ref.watch(lumenarDataPathProvider),
                                                       ref.read(httpsClientProvider),
                                                       ref.watch(moduleInstallSettingsProvider),
                                                       ref.read(moduleDebugLogProvider));
    });

constinit const ComputedProvider<LocalModuleInventory> localModuleInventoryProvider =
    makeProvider<LocalModuleInventory>("localModuleInventoryProvider", [](Ref& ref) {
      // The value goes unused; watching it is what ties this scan to changes of the catalog cell.
      ref.watch(bibleCatalogProvider);
      return ref.watch(moduleInstallRepositoryProvider)->scanLocal();
    });

constinit const NotifierProvider<ModuleManagerNotifier> moduleManagerProvider =
    makeNotifierProvider<ModuleManagerNotifier>("moduleManagerProvider");

}  // namespace lumenar
