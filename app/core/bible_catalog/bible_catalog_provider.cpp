#include "core/bible_catalog/bible_catalog_provider.h"

#include "core/bible_catalog/bible_catalog_read_ahead.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/loop_task.h"

namespace lumenar {

constinit const AsyncProvider<BibleCatalog> bibleCatalogProvider =
    makeAsyncProvider<BibleCatalog>("bibleCatalogProvider", [](Ref& ref) {
      const LumenarDataPath dataPath = ref.watch(lumenarDataPathProvider);
      // The first load takes the catalog that the program's start read ahead.
      return runOffLoop(ref.loop(), [folder = LumenarDataPaths::join(dataPath.root, "bibles")] {
        return takeOrLoadBibleCatalog(folder);
      });
    });

}  // namespace lumenar
