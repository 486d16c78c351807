// A book table: its testaments in the front matter, its books in a YAML body.

#include <cstddef>
#include <cstdint>

#include "core/bible_catalog/bible_books_document.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  readExpectingOnlyOwnErrors([&] { OrmaxBibleBooks::fromReader(parseFuzzDocument(fuzzBytes(data, size))); });
  return 0;
}
