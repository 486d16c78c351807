#include "core/bible_catalog/bible_catalog_provider.h"

#include "core/paths/lumenar_data_paths.h"
#include "core/paths/lumenar_data_path_provider.h"

namespace lumenar {

constinit const AsyncProvider<BibleCatalog> bibleCatalogProvider =
    makeAsyncProvider<BibleCatalog>("bibleCatalogProvider", [](Ref& ref) {
      const LumenarDataPath dataPath = ref.watch(lumenarDataPathProvider);
      return BibleCatalog::loadFromBiblesDirectory(ref.loop(), LumenarDataPaths::join(dataPath.root, "bibles"));
    });

}  // namespace lumenar
