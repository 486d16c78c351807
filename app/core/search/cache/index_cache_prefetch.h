#pragma once

// One index cache file read ahead, while the program starts. Reading and
// checking an edition's cache takes about a tenth of a second, as long as
// reading the Bible catalog; the edition a search tab will show can be
// told from the editions' front matter long before the catalog is read, so
// its cache is read meanwhile, on a thread of its own. The index service's
// first load of that file takes the result instead of reading the file
// again, and still checks it against the edition as it checks any file.
//
//   auto prefetch = std::make_shared<IndexCachePrefetch>();
//   prefetch->start([folder] { return chosenCacheFile(folder); });   // any thread may run it
//   ...
//   if (auto parsed = prefetch->take(path)) ...                        // in the worker: waits

#include <functional>
#include <optional>
#include <string>

#include "core/base/read_ahead.h"
#include "core/search/cache/index_cache_file.h"

namespace lumenar {

class IndexCachePrefetch {
 public:
  // Which file to read, or none to read nothing; called on the reading
  // thread, so it must touch only files and data of its own.
  using FileChoice = std::function<std::optional<std::string>()>;

  IndexCachePrefetch() = default;
  IndexCachePrefetch(const IndexCachePrefetch&) = delete;
  IndexCachePrefetch& operator=(const IndexCachePrefetch&) = delete;

  // Starts choosing and reading the file on a thread of its own; once only.
  // When no thread can be started, nothing is read ahead.
  void start(FileChoice choose);

  // The read of `file` when the choice was that file and it parsed: waits
  // for the read to end. None for any other file, a file that did not parse,
  // or no read started. The read is given up either way: it serves one load,
  // and what it holds is freed as soon as it is not that load's.
  std::optional<ParsedIndexCache> take(const std::string& file) { return read_.take(file); }

  // Gives the read up unused (the catalog failed: no load will come).
  void discard() { read_.discard(); }

  // Waits until a read started and not yet given up has ended (tests).
  void waitUntilRead() { read_.waitUntilRead(); }

 private:
  ReadAhead<ParsedIndexCache> read_;
};

}  // namespace lumenar
