// The search-index cache file of an edition, read as the index service reads
// it. The reader takes the edition it expects; the harness expects the one
// the file's header names, so that hostile bodies get past the header check.
// Reading a cache never fails: any error at all is a finding.

#include <cstddef>
#include <cstdint>

#include "core/base/error.h"
#include "core/search/cache/index_cache_file.h"
#include "core/search/cache/index_cache_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto bytes = fuzzBytes(data, size);
  // The one reader of the whole file: our own errors are its answer to bad
  // bytes; anything else escapes and is a finding.
  try {
    readIndexCache(bytes);
  } catch (const Error&) {
  }
  const auto header = parseCacheHeaderPrefix(bytes).value_or(IndexCacheHeader{});
  const auto file = writeFuzzScratchFile("edition.v8.json", bytes);
  const std::string key = header.bibleAbbr.value_or("");
  const std::string version = header.bibleVersion.value_or("");
  const std::int64_t verseCount = header.verseCount.value_or(0);
  isDiskCacheFresh(key, version, file, verseCount, header.textFingerprint.value_or(""));
  tryReadIndexCache(key, version, file, verseCount);
  clearFuzzScratch();
  return 0;
}
