// The text query parser: phrases, quoted words, wildcards, folding. The
// first byte picks the options (affix, combine, the three "ignore"
// switches); the rest is the query as typed.

#include <cstddef>
#include <cstdint>

#include "core/search/engine/query.h"
#include "fuzz_input.h"

namespace {

lumenar::TextSearchOptions optionsFrom(std::uint8_t bits) {
  using namespace lumenar;
  return {kSearchAffixes[bits & 3], kSearchCombines[(bits >> 2) % 3], (bits & 16) != 0, (bits & 32) != 0,
          (bits & 64) != 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  if (size == 0) return 0;
  const auto text = fuzzTypedText(fuzzBytes(data + 1, size - 1));
  if (!text) return 0;
  readExpectingOnlyOwnErrors([&] { parseSearchQueryText(*text, optionsFrom(data[0])); });
  return 0;
}
