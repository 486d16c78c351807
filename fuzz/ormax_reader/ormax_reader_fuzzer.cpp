// The ormax container: fences, YAML front matter, header, and the writer
// given back whatever the reader accepted (a document is saved as read).

#include <cstddef>
#include <cstdint>

#include "core/ormax/ormax_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  readExpectingOnlyOwnErrors([&] {
    OrmaxReader reader = parseFuzzDocument(fuzzBytes(data, size));
    ormaxHeaderType(reader);
    const PlainValue* version = reader.header().find("version");
    tryNormalizeOrmaxBodyVersion(version ? *version : PlainValue());
    reader.serialize();
  });
  return 0;
}
