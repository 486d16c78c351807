// The profile files: the data-list envelope and the rows of the copy,
// typographic and reference profiles. Each reader gets its own parse, since
// readers share maps with the values they read. The list name picks which one
// gets past the envelope; the copy list is then given its defaults, as a load
// does.

#include <cstddef>
#include <cstdint>

#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/reference_profile/reference_profile_store.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const auto bytes = fuzzBytes(data, size);
  readExpectingOnlyOwnErrors([&] {
    applyCopyProfileDefaults(OrmaxCopyProfiles::fromReader(parseFuzzDocument(bytes)).profiles());
  });
  readExpectingOnlyOwnErrors([&] { OrmaxTypographicProfiles::fromReader(parseFuzzDocument(bytes)); });
  readExpectingOnlyOwnErrors([&] { OrmaxReferenceProfiles::fromReader(parseFuzzDocument(bytes)); });
  return 0;
}
