// The reader's passage field: its text, as typed, read as the location it
// names in the King James edition with English, French and Portuguese book
// labels, as Enter in the field reads it. A location found is one the reader
// can show (a chapter of its canon), and the text the field then takes, the
// location's label, names that chapter again when it is submitted as it
// stands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "features/reader/models/reader_passage.h"
#include "features/reader/models/reader_tab_model.h"
#include "fuzz_input.h"
#include "search_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumenar;
  const SearchFuzzFixture& world = searchFuzzFixture();
  auto read = [&](std::string_view text) {
    return readerLocationForPassage(text, world.edition, world.canon, world.books, world.vocabulary);
  };
  const std::optional<ReaderLocation> location = read(fuzzBytes(data, size));
  if (!location) return 0;
  if (world.canon.clampLocation(*location) != *location) {
    throw LogicError("The passage names a place outside the canon: " + world.canon.labelFor(*location));
  }
  const std::optional<std::string> label = readerPassageFieldUpdate("", &world.canon, location);
  if (!label) throw LogicError("The field takes no text for a location of the canon.");
  const std::optional<ReaderLocation> again = read(*label);
  if (!again || again->bookUid != location->bookUid || again->chapter != location->chapter) {
    throw LogicError("The field's label \"" + *label + "\" names another chapter.");
  }
  return 0;
}
