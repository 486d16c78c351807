#pragma once

// The catalog of the current data root's bibles folder, for the whole run.
// It loads on first use and again whenever the data root changes; the module
// manager invalidates it after installing or removing modules. While it
// reloads, readers keep the catalog they hold. A load that fails as a whole
// leaves its error in the cell (describeBibleCatalogLoadError gives its text);
// bad files only become load issues of the catalog.
//
// The run's first catalog reads each edition's body when it is first needed,
// so that the first tab waits for its own edition only. Its other bodies are
// checked once the program has shown its first results and asks for it
// (bibleCatalogBodyCheckWantedProvider): an edition whose body is broken then
// leaves the cell's catalog, its load issue joining the others, through
// publishBibleCatalogBodyChecks. Every later load reads and checks every
// body before it completes, keeping none but those that are then needed.

#include <optional>

#include "core/base/subscription.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/state/container.h"

namespace lumenar {

extern const AsyncProvider<BibleCatalog> bibleCatalogProvider;

// False until the program asks for the check of the bodies of the first
// catalog; it stays true once set.
extern const StateProvider<bool> bibleCatalogBodyCheckWantedProvider;

// The check of the held catalog's bodies (BibleCatalog::withoutBrokenBodies),
// read off the loop once wanted: the catalog checked and, when some body was
// broken, the catalog without it. None while not wanted or while the catalog
// loads.
struct BibleCatalogBodyCheck {
  BibleCatalog checked;
  std::optional<BibleCatalog> corrected;
};
extern const AsyncProvider<std::optional<BibleCatalogBodyCheck>> bibleCatalogBodyCheckProvider;

// While held, a check that found broken bodies replaces the catalog of the
// cell by the corrected one, unless the cell began another load meanwhile.
Subscription publishBibleCatalogBodyChecks(Container& container);

}  // namespace lumenar
