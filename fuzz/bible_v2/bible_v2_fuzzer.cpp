// An edition of body version 2.0: milestones, character styles, footnotes
// and cross references, headings between verses.

#include <cstddef>
#include <cstdint>

#include "edition_input.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumenar::readFuzzEdition(lumenar::fuzzBytes(data, size), "2.0");
  return 0;
}
