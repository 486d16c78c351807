#pragma once

// One profile list file, for any profile type: a "data" list (see
// ormax_data.h) whose rows are the profiles, in list order. A codec names the
// list and turns a profile into a row and back (ProfileRowCodec builds one
// from the type's own row functions); the codec of a list that the program
// writes and seeds also says what a first start holds and what a load makes
// of the stored list:
//
//   struct CopyProfileCodec
//       : ProfileRowCodec<CopyProfile, kCopyProfileListName, &CopyProfile::fromMap, &CopyProfile::toMap> {
//     static std::vector<CopyProfile> seeds();
//     static std::vector<CopyProfile> asLoaded(std::vector<CopyProfile> stored);
//   };

#include <chrono>
#include <concepts>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/formatting/profile_file.h"
#include "core/ormax/ormax_data.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

template <class C>
concept ProfileListCodec = requires(const PlainMap& row, const typename C::Profile& profile) {
  { C::kListName } -> std::convertible_to<const char*>;
  { C::fromRow(row) } -> std::same_as<typename C::Profile>;
  { C::toRow(profile) } -> std::same_as<PlainMap>;
};

template <class C>
concept SeededProfileListCodec =
    ProfileListCodec<C> && requires(std::vector<typename C::Profile> stored) {
      { C::seeds() } -> std::same_as<std::vector<typename C::Profile>>;
      { C::asLoaded(std::move(stored)) } -> std::same_as<std::vector<typename C::Profile>>;
    };

// The codec of a profile type that reads a row with a static function and
// writes one with a member function.
template <class P, const char* ListName, P (*FromRow)(const PlainMap&), PlainMap (P::*ToRow)() const>
struct ProfileRowCodec {
  using Profile = P;
  static constexpr const char* kListName = ListName;
  static P fromRow(const PlainMap& row) { return FromRow(row); }
  static PlainMap toRow(const P& profile) { return (profile.*ToRow)(); }
};

template <ProfileListCodec C>
class OrmaxProfileList : public Ormax {
 public:
  using Profile = typename C::Profile;

  // Reads the file and continues as fromReader: the file's own errors
  // (std::filesystem::filesystem_error, FormatException), then those of
  // fromReader.
  static OrmaxProfileList fromFile(const std::filesystem::path& path) {
    return fromReader(OrmaxReader::fromFile(path));
  }

  // Every row through the codec, in order; the list is taken as stored. The
  // envelope's errors pass unchanged (see parseDataListEnvelope). An invalid
  // argument raised by row i becomes OrmaxParseException
  // "<list name> row <i>: <error text>"; other errors of a row (a mistyped
  // value's OrmaxValueTypeError among them) pass unchanged.
  static OrmaxProfileList fromReader(OrmaxReader reader) {
    const DataListEnvelope envelope = parseDataListEnvelope(reader, C::kListName);
    std::vector<Profile> profiles;
    profiles.reserve(envelope.rows.size());
    for (std::size_t i = 0; i < envelope.rows.size(); ++i) {
      try {
        profiles.push_back(C::fromRow(envelope.rows[i]));
      } catch (const std::invalid_argument& e) {
        throw OrmaxParseException(profileRowErrorText(C::kListName, i, e.what()));
      }
    }
    return OrmaxProfileList(std::move(reader), std::move(profiles));
  }

  // A new document holding the rows of the profiles.
  static OrmaxProfileList fromProfiles(std::vector<Profile> profiles) {
    OrmaxData data = OrmaxData::fromRows(C::kListName, rowsOf(profiles));
    return OrmaxProfileList(std::move(data.reader()), std::move(profiles));
  }

  const std::vector<Profile>& profiles() const { return profiles_; }

  // Rewrites the data header and the rows from profiles(); empties the body.
  // Header keys and fields it does not model stay.
  void updateContent() override { syncDataListHeader(reader_, C::kListName, rowsOf(profiles_)); }

 private:
  OrmaxProfileList(OrmaxReader reader, std::vector<Profile> profiles)
      : Ormax(std::move(reader)), profiles_(std::move(profiles)) {}

  static DataRows rowsOf(const std::vector<Profile>& profiles) {
    DataRows rows;
    rows.reserve(profiles.size());
    for (const auto& p : profiles) rows.push_back(C::toRow(p));
    return rows;
  }

  std::vector<Profile> profiles_;
};

// Writes the whole list to the file, creating its folder with any missing
// parents, through a temporary file and a rename. An empty list is written
// with an empty row list, so that it reads back as no profiles. Throws the
// file system's error.
template <ProfileListCodec C>
void saveProfileListFile(const std::string& path, const std::vector<typename C::Profile>& profiles) {
  createProfileFileFolder(path);
  OrmaxProfileList<C>::fromProfiles(profiles).save(path);
}

// The list of a first load (see loadOrSeedProfileFile): the stored list
// through asLoaded(); for a missing file the seeds, written there; for a file
// that cannot be read the seeds too, after the file was moved aside and
// reported in `issue`. Throws when the seeds cannot be written.
template <SeededProfileListCodec C>
std::vector<typename C::Profile> loadProfileListFile(const std::string& path,
                                                     std::chrono::system_clock::time_point now,
                                                     std::optional<ProfileFileIssue>& issue) {
  auto read = [](const std::string& p) { return C::asLoaded(OrmaxProfileList<C>::fromFile(p).profiles()); };
  return loadOrSeedProfileFile<typename C::Profile>(path, read, C::seeds(), saveProfileListFile<C>, now, issue);
}

}  // namespace lumenar
