/*
 * Ties an early read of the catalog to the load that later needs it, through one function-local
 * static ReadAhead. One function starts the read for a folder; the other takes its result or, when
 * there is none for that folder, reads on the calling thread.
 */
#include "core/bible_catalog/bible_catalog_read_ahead.h"

#include <utility>

namespace lumenar {

ReadAhead<BibleCatalog>& startupBibleCatalogReadAhead() {
  static ReadAhead<BibleCatalog> readAhead;
  return readAhead;
}

void readBibleCatalogAhead(std::string folder, std::function<void(const BibleCatalog&)> afterRead) {
  ReadAhead<BibleCatalog>::AfterRead then;
  // An empty function leaves `then` empty; a lambda around it would throw std::bad_function_call
  // when run.
  if (afterRead) {
    then = [afterRead = std::move(afterRead)](const ReadAhead<BibleCatalog>::Read& read) { afterRead(read.value); };
  }
  startupBibleCatalogReadAhead().start(
      [folder = std::move(folder)] {
        return std::optional(ReadAhead<BibleCatalog>::Read{
            folder, BibleCatalog::loadFromBiblesDirectoryNow(folder, BibleBodies::readOnFirstUse)});
      },
      std::move(then));
}

BibleCatalog takeOrLoadBibleCatalog(const std::string& folder) {
  if (std::optional<BibleCatalog> read = startupBibleCatalogReadAhead().take(folder)) return std::move(*read);
  return BibleCatalog::loadFromBiblesDirectoryNow(folder, BibleBodies::readOnFirstUse);
}

}  // namespace lumenar
