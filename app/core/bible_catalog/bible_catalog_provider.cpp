/*
 * Supplies the bible catalog of the current data root and replaces it when a later check finds
 * editions with broken bodies. The first load returns without that check, so the catalog is
 * available sooner; later loads finish it before they complete. Once wanted, the check runs off
 * the loop on the held catalog, and the publishing listener stores its result as a correction.
 * Since the catalog computation watches that correction, storing it triggers a recomputation that
 * adopts the corrected catalog instead of reading the folder.
 */
#include "core/bible_catalog/bible_catalog_provider.h"

#include <memory>
#include <string>
#include <utility>

#include "core/bible_catalog/bible_catalog_read_ahead.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/loop_task.h"

namespace lumenar {

namespace {

// A catalog without the editions whose body broke, for the folder it was
// loaded from.
struct CatalogCorrection {
  std::string folder;
  BibleCatalog catalog;
};

constinit const StateProvider<std::shared_ptr<const CatalogCorrection>> catalogCorrectionProvider =
    makeStateProvider<std::shared_ptr<const CatalogCorrection>>(
        "catalogCorrectionProvider", [](Ref&) { return std::shared_ptr<const CatalogCorrection>(); });

// What the catalog cell's computations remember of the ones before them.
struct CatalogLoads {
  bool loadedBefore = false;
  // Compared by pointer, so a second correction with equal content still counts as new.
  std::shared_ptr<const CatalogCorrection> taken;
};

constinit const ComputedProvider<std::shared_ptr<CatalogLoads>> catalogLoadsProvider =
    makeProvider<std::shared_ptr<CatalogLoads>>("catalogLoadsProvider",
                                                [](Ref&) { return std::make_shared<CatalogLoads>(); });

Task<BibleCatalog> computeBibleCatalog(Ref& ref) {
  const LumenarDataPath dataPath = ref.watch(lumenarDataPathProvider);
  const std::shared_ptr<const CatalogCorrection> correction = ref.watch(catalogCorrectionProvider);
  // Read rather than watched: the object is changed in place and has to carry over from one
  // computation to the next.
  const std::shared_ptr<CatalogLoads> loads = ref.read(catalogLoadsProvider);
  std::string folder = LumenarDataPaths::join(dataPath.root, "bibles");
  // A correction is taken once, by the computation it caused; any later one
  // reads the folder again.
  if (correction && correction != loads->taken && correction->folder == folder) {
    loads->taken = correction;
    return readyTask(correction->catalog);
  }
  // The flag flips when the load starts, not when it succeeds, so a first load that fails still
  // makes the next one a checked load.
  const bool first = !std::exchange(loads->loadedBefore, true);
  // The first load takes the catalog that the program's start read ahead.
  return runOffLoop(ref.loop(), [folder = std::move(folder), first] {
    BibleCatalog catalog = takeOrLoadBibleCatalog(folder);
    if (first) return catalog;
    std::optional<BibleCatalog> checked = catalog.withoutBrokenBodies();
    return checked ? std::move(*checked) : catalog;
  });
}

Task<std::optional<BibleCatalogBodyCheck>> computeBodyCheck(Ref& ref) {
  const bool wanted = ref.watch(bibleCatalogBodyCheckWantedProvider);
  const AsyncValue<BibleCatalog> held = ref.watch(bibleCatalogProvider);
  // While a reload runs, the held value may be the previous catalog, so checking waits for a
  // settled one.
  if (!wanted || held.isLoading() || !held.hasValue() || held.hasError()) {
    return readyTask(std::optional<BibleCatalogBodyCheck>());
  }
  return runOffLoop(ref.loop(), [catalog = held.value()] {
    // Keeps the checked catalog beside the result, so the listener can tell which content the
    // result belongs to.
    return std::optional(BibleCatalogBodyCheck{catalog, catalog.withoutBrokenBodies()});
  });
}

}  // namespace

constinit const AsyncProvider<BibleCatalog> bibleCatalogProvider =
    makeAsyncProvider<BibleCatalog>("bibleCatalogProvider", &computeBibleCatalog);

constinit const StateProvider<bool> bibleCatalogBodyCheckWantedProvider =
    makeStateProvider<bool>("bibleCatalogBodyCheckWantedProvider", [](Ref&) { return false; });

constinit const AsyncProvider<std::optional<BibleCatalogBodyCheck>> bibleCatalogBodyCheckProvider =
    makeAsyncProvider<std::optional<BibleCatalogBodyCheck>>("bibleCatalogBodyCheckProvider", &computeBodyCheck);

// The listener captures the container by reference, so the container must outlive the
// subscription.
Subscription publishBibleCatalogBodyChecks(Container& container) {
  return container.listen(
      bibleCatalogBodyCheckProvider,
      [&container](const AsyncValue<std::optional<BibleCatalogBodyCheck>>& check) {
        if (check.isLoading() || !check.hasValue() || !check.value() || !check.value()->corrected) return;
        const AsyncValue<BibleCatalog> held = container.read(bibleCatalogProvider);
        // Drops a result whose catalog has since been reloaded, which would otherwise overwrite
        // newer content with older.
        if (held.isLoading() || !held.hasValue() || !held.value().sharesContentWith(check.value()->checked)) return;
        const LumenarDataPath dataPath = container.read(lumenarDataPathProvider);
        container.set(catalogCorrectionProvider,
                      std::make_shared<const CatalogCorrection>(CatalogCorrection{
                          LumenarDataPaths::join(dataPath.root, "bibles"), *check.value()->corrected}));
        // Taken at once, so that an invalidation after this reads the folder.
        (void)container.read(bibleCatalogProvider);
      },
      ListenOptions::immediately());
}

}  // namespace lumenar
