#pragma once

// The catalog of the current data root's bibles folder, for the whole run.
// It loads on first use and again whenever the data root changes; the module
// manager invalidates it after installing or removing modules. While it
// reloads, readers keep the catalog they hold. A load that fails as a whole
// leaves its error in the cell (describeBibleCatalogLoadError gives its text);
// bad files only become load issues of the catalog.

#include "core/bible_catalog/bible_catalog.h"
#include "core/state/container.h"

namespace lumenar {

extern const AsyncProvider<BibleCatalog> bibleCatalogProvider;

}  // namespace lumenar
