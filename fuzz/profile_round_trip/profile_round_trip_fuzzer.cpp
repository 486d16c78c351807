// The profile lists' round trip: a copy, typographic or reference profiles
// file that reads (the list name picks which one gets past the envelope) is
// taken as a load takes it and written back as a save writes it, and the
// written document must read back as the same profiles. A list the program
// saved and cannot read again would be moved aside and replaced by the
// defaults at the next start.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/reference_profile/reference_profile_store.h"
#include "core/formatting/typographic_profile/typographic_profile_store.h"
#include "fuzz_input.h"

namespace {

using namespace lumenar;

// The text saveProfileListFile writes for the profiles.
template <class Codec>
std::string writtenText(const std::vector<typename Codec::Profile>& profiles) {
  OrmaxProfileList<Codec> written = OrmaxProfileList<Codec>::fromProfiles(profiles);
  written.updateContent();
  return written.reader().serialize();
}

template <class Codec>
void checkRoundTrip(std::string_view bytes, std::vector<typename Codec::Profile> (*asLoaded)(
                                                std::vector<typename Codec::Profile>)) {
  std::optional<std::vector<typename Codec::Profile>> loaded;
  readExpectingOnlyOwnErrors([&] { loaded = asLoaded(OrmaxProfileList<Codec>::fromReader(parseFuzzDocument(bytes)).profiles()); });
  if (!loaded) return;
  const std::string text = writtenText<Codec>(*loaded);
  if (asLoaded(OrmaxProfileList<Codec>::fromReader(OrmaxReader::parse(text)).profiles()) != *loaded) {
    throw LogicError(std::string("The ") + Codec::kListName + " list written back reads as other profiles:\n" + text);
  }
}

template <class Profile>
std::vector<Profile> asStored(std::vector<Profile> stored) {
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = fuzzBytes(data, size);
  checkRoundTrip<CopyProfileCodec>(bytes, &CopyProfileCodec::asLoaded);
  checkRoundTrip<TypographicProfileCodec>(bytes, &TypographicProfileCodec::asLoaded);
  // The program only reads this list; its rows' writer still has to agree
  // with their reader.
  checkRoundTrip<ReferenceProfileCodec>(bytes, &asStored<ReferenceProfile>);
  return 0;
}
