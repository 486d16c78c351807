/*
 * Passes one cache file, read on a background thread, to a single load, either joined to its
 * edition's texts or as parsed. The result moves from read_ through join into joined_ or
 * unjoined_, and takeFor empties whichever is filled or else asks read_ directly. The mutex guards
 * these slots and the flags but is not held during the slow work, so joining_ marks a join under
 * way and given_ closes the exchange for good.
 */
#include "core/search/cache/index_cache_prefetch.h"

#include <utility>

namespace lumenar {

void IndexCachePrefetch::start(FileChoice choose) {
  using Read = ReadAhead<ParsedIndexCache>::Read;
  read_.start([choose = std::move(choose)]() -> std::optional<Read> {
    std::optional<std::string> file = choose();
    if (!file) return std::nullopt;
    std::optional<ParsedIndexCache> parsed = readIndexCacheFile(*file);
    if (!parsed) return std::nullopt;
    return Read{std::move(*file), std::move(*parsed)};
  });
}

void IndexCachePrefetch::join(const EditionFinder& findEdition, const std::optional<Expected>& expected) {
  {
    const std::lock_guard lock(mutex_);
    if (given_ || joining_ || joined_ || unjoined_) return;
    joining_ = true;
  }
  std::optional<JoinedRead> joined;
  std::optional<ReadAhead<ParsedIndexCache>::Read> read;
  try {
    std::optional<LaidOutVerseTexts> texts;
    if (expected && expected->edition.bible) {
      // Done before takeRead, which waits for the file, so that both run side by side.
      texts = layOutVerseTexts(*expected->edition.bible, std::nullopt, expected->edition.owner);
    }
    read = read_.takeRead();
    const std::optional<std::string> key = read ? read->value.header.bibleAbbr : std::nullopt;
    const std::optional<Edition> edition = key ? findEdition(*key) : std::nullopt;
    if (edition && edition->bible) {
      // The early texts serve only the same key and the same edition object; an equal copy
      // elsewhere has them laid out anew.
      const bool laidOut = texts && *key == expected->editionKey && edition->bible == expected->edition.bible;
      JoinedIndexCache index =
          laidOut ? joinParsedIndexCache(std::move(read->value), *edition->bible, std::move(*texts))
                  : joinParsedIndexCache(std::move(read->value), *edition->bible, std::nullopt, edition->owner);
      // A file that does not fit its edition fails the load's own check too.
      if (index.index) joined = JoinedRead{read->key, edition->bible, std::move(index)};
      // The value was moved from, so it must not reach unjoined_ below.
      read.reset();
    }
  } catch (...) {
    // The load reads the file itself.
    joined.reset();
    read.reset();
  }
  {
    const std::lock_guard lock(mutex_);
    joining_ = false;
    // Given up meanwhile: dropped here.
    if (!given_) {
      joined_ = std::move(joined);
      // Not joined for want of its edition: kept for the load as it was read.
      unjoined_ = std::move(read);
    }
  }
  joinEnded_.notify_all();
}

IndexCachePrefetch::Taken IndexCachePrefetch::takeFor(const std::string& file, const OrmaxBible* edition) {
  std::optional<JoinedRead> joined;
  std::optional<ReadAhead<ParsedIndexCache>::Read> unjoined;
  {
    std::unique_lock lock(mutex_);
    joinEnded_.wait(lock, [&] { return !joining_; });
    // Set under the lock that saw joining_ false, so no join can slip in between.
    given_ = true;
    joined = std::exchange(joined_, std::nullopt);
    unjoined = std::exchange(unjoined_, std::nullopt);
  }
  if (joined) {
    if (!edition || joined->file != file || joined->edition != edition) return {};
    return Taken{std::move(joined->joined), std::nullopt};
  }
  if (unjoined) {
    if (unjoined->key != file) return {};
    return Taken{std::nullopt, std::move(unjoined->value)};
  }
  // Outside the lock, because this may wait for the reading thread.
  return Taken{std::nullopt, read_.take(file)};
}

// Does not wait for a join under way, which sees given_ at its end and drops its result.
void IndexCachePrefetch::discard() {
  {
    const std::lock_guard lock(mutex_);
    given_ = true;
    joined_.reset();
    unjoined_.reset();
  }
  read_.discard();
}

}  // namespace lumenar
