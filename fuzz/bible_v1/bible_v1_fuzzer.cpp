// An edition of body version 1.0: one verse per line, paragraph and poetry
// marks.

#include <cstddef>
#include <cstdint>

#include "edition_input.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lumenar::readFuzzEdition(lumenar::fuzzBytes(data, size), "1.0");
  return 0;
}
