#include "edition_input.h"

#include <string>

#include "core/bible_catalog/ormax_bible.h"
#include "fuzz_input.h"

namespace lumenar {

void readFuzzEdition(std::string_view bytes, std::string_view bodyVersion) {
  readExpectingOnlyOwnErrors([&] {
    OrmaxReader reader = parseFuzzDocument(bytes);
    // The mutator would spend most runs flipping the version; each harness
    // keeps its body parser under fire instead.
    reader.header().set("version", std::string(bodyVersion));
    OrmaxBible::fromReader(std::move(reader));
  });
}

}  // namespace lumenar
