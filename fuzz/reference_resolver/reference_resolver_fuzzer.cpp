// Typed references ("Jn 3:16-18, 20; 4:2", "1 Jean 2,3") resolved in the
// King James edition with English, French and Portuguese book labels. The
// resolver never fails, so any error at all is a finding; its work must stay
// bounded by the edition, whatever numbers are typed.

#include <cstddef>
#include <cstdint>

#include "core/search/reference_resolver.h"
#include "fuzz_input.h"
#include "search_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto text = fuzzTypedText(fuzzBytes(data, size));
  if (!text) return 0;
  const SearchFuzzFixture& world = searchFuzzFixture();
  ReferenceHitResolver::resolve(*text, world.edition, world.vocabulary, world.books);
  return 0;
}
