#pragma once

// One index cache file read ahead, while the program starts. Reading and
// checking an edition's cache takes about a tenth of a second, as long as
// reading the Bible catalog; the edition a search tab will show can be
// told from the editions' front matter long before the catalog is read, so
// its cache is read meanwhile, on a thread of its own. The index service's
// first load of that file takes the result instead of reading the file
// again, and still checks it against the edition as it checks any file.
//
// Once the catalog is read too, the read can also be joined to its
// edition's texts on the catalog's thread, which is the rest of a load: the
// first load then finds its index ready, and its worker job takes no time.
//
//   auto prefetch = std::make_shared<IndexCachePrefetch>();
//   prefetch->start([folder] { return chosenCacheFile(folder); });   // any thread may run it
//   ...
//   prefetch->join([catalog](const std::string& key) { return editionOf(catalog, key); });   // any thread
//   prefetch->join(finder, IndexCachePrefetch::Expected{key, *editionOf(catalog, key)});     // texts first
//   ...
//   IndexCachePrefetch::Taken taken = prefetch->takeFor(file, &edition);   // in the worker: waits

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/read_ahead.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/search/cache/index_cache_file.h"

namespace lumenar {

class IndexCachePrefetch {
 public:
  // Which file to read, or none to read nothing; called on the reading
  // thread, so it must touch only files and data of its own.
  using FileChoice = std::function<std::optional<std::string>()>;

  // The edition a read is joined to, and what keeps it alive and unchanged
  // (a copy of the catalog that holds it).
  struct Edition {
    const OrmaxBible* bible = nullptr;
    std::shared_ptr<const void> owner;
  };
  // The edition of an edition key, or none.
  using EditionFinder = std::function<std::optional<Edition>(const std::string& editionKey)>;

  // What a load finds of the read: the index already joined to the load's
  // edition, or else the file as read, or nothing.
  struct Taken {
    std::optional<JoinedIndexCache> joined;
    std::optional<ParsedIndexCache> parsed;
  };

  IndexCachePrefetch() = default;
  IndexCachePrefetch(const IndexCachePrefetch&) = delete;
  IndexCachePrefetch& operator=(const IndexCachePrefetch&) = delete;

  // Starts choosing and reading the file on a thread of its own; once only.
  // When no thread can be started, nothing is read ahead.
  void start(FileChoice choose);

  // The edition the file was chosen for, as the joining thread can tell it
  // before the read has ended.
  struct Expected {
    std::string editionKey;
    Edition edition;
  };

  // Joins the read, once it has ended, to the texts of the edition the file
  // names, on the calling thread: its header is checked against the edition
  // and the texts laid out and joined as a load does. Nothing when a load
  // has taken the read already, the edition is not found, or the file does
  // not fit it (the load then reads and checks the file itself). Once.
  //
  // Laying out the texts (reading the edition's body first) takes about as
  // long as reading the file: with an expected edition they are laid out
  // while the file is still being read, and serve the join when the file
  // names that edition; otherwise they are laid out as usual.
  void join(const EditionFinder& findEdition, const std::optional<Expected>& expected = std::nullopt);

  // The read of `file` (waits for the read and for a join under way): the
  // joined index when the read was joined to `edition` itself, the file as
  // read when it was not joined, nothing for any other file, a file that did
  // not parse, no read started or a read joined to another edition. The read
  // is given up either way: it serves one load, and what it holds is freed as
  // soon as it is not that load's.
  Taken takeFor(const std::string& file, const OrmaxBible* edition);

  // takeFor without an edition: the file as read, when it was not joined.
  std::optional<ParsedIndexCache> take(const std::string& file) { return takeFor(file, nullptr).parsed; }

  // Gives the read up unused (the catalog failed: no load will come).
  void discard();

  // Waits until a read started and not yet given up has ended (tests).
  void waitUntilRead() { read_.waitUntilRead(); }

 private:
  struct JoinedRead {
    std::string file;
    const OrmaxBible* edition = nullptr;
    JoinedIndexCache joined;
  };

  ReadAhead<ParsedIndexCache> read_;
  std::mutex mutex_;
  std::condition_variable joinEnded_;
  // A load took the read, or it was given up: no join starts after it.
  bool given_ = false;
  bool joining_ = false;
  std::optional<JoinedRead> joined_;
  std::optional<ReadAhead<ParsedIndexCache>::Read> unjoined_;
};

}  // namespace lumenar
