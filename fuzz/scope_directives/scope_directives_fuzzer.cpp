// The "@" scope directives of a query ("@NT", "@Gen-Dt", "@Ps;Prov",
// "@Gen.1-11") read against the edition's book labels, and the filter they
// give asked about a verse of every book. None of this fails on any query.

#include <cstddef>
#include <cstdint>

#include "core/search/scope_directives.h"
#include "fuzz_input.h"
#include "search_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto query = fuzzTypedText(fuzzBytes(data, size));
  if (!query) return 0;
  const SearchFuzzFixture& world = searchFuzzFixture();
  const ParsedSearchQuery parsed = parseSearchQuery(*query, world.books);
  for (const BibleBook& book : world.books) parsed.scope.allowsVerse(book.uid, 1, 1);
  if (const auto region = extractSearchQueryScopeRegion(*query, world.books)) {
    scopeRegionIsTestamentKeywordsOnly(*region);
  }
  return 0;
}
