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

}  // namespace lumenar
