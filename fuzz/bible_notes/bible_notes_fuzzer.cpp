// A notes document: reference lines opening blocks of anchored notes.

#include <cstddef>
#include <cstdint>

#include "core/bible_catalog/bible_notes_document.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  readExpectingOnlyOwnErrors([&] { OrmaxBibleNotes::fromReader(parseFuzzDocument(fuzzBytes(data, size))); });
  return 0;
}
