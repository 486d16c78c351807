#pragma once

// The Bible catalog read before the program's window exists. It reads the
// editions' front matter, book tables and note sets, and leaves each body to
// its first use (BibleBodies::readOnFirstUse): work done after the read, such
// as joining the first tab's search index, reads the one body it needs. The
// program starts it before GTK starts, and the catalog cell's first load of
// that folder takes it instead of reading the folder again.
//
//   readBibleCatalogAhead(biblesFolder);                  // at the very start
//   ...
//   BibleCatalog catalog = takeOrLoadBibleCatalog(folder);   // off the loop

#include <functional>
#include <string>

#include "core/base/read_ahead.h"
#include "core/bible_catalog/bible_catalog.h"

namespace lumenar {

// The process's one read ahead of a catalog.
ReadAhead<BibleCatalog>& startupBibleCatalogReadAhead();

// Starts reading the catalog of a "bibles" folder on a thread of its own.
// `afterRead`, when given, then gets a copy of the catalog on that thread,
// once the catalog is there for the cell's load to take.
void readBibleCatalogAhead(std::string folder, std::function<void(const BibleCatalog&)> afterRead = nullptr);

// The catalog of `folder`, bodies read on first use: the read ahead when it
// read that folder (waiting for it to end), else read now. Either way the
// read ahead is given up. Off the loop only: it blocks.
BibleCatalog takeOrLoadBibleCatalog(const std::string& folder);

}  // namespace lumenar
