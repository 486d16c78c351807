#pragma once

// The reference profiles file, conf/db.referenceprofile.ormax: a "data" list
// named "referenceprofile". The program only reads it.

#include <filesystem>
#include <string>
#include <vector>

#include "core/formatting/reference_profile/reference_profile.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

inline constexpr const char* kReferenceProfileListName = "referenceprofile";

class OrmaxReferenceProfiles {
 public:
  // Reads the file and continues as fromReader.
  static OrmaxReferenceProfiles fromFile(const std::filesystem::path& path);
  // Every row through ReferenceProfile::fromJson, in order. An invalid
  // argument raised by row i becomes OrmaxParseException
  // "referenceprofile row <i>: <error text>"; other errors (a missing or
  // mistyped value's OrmaxValueTypeError among them) pass unchanged.
  static OrmaxReferenceProfiles fromReader(OrmaxReader reader);

  const OrmaxReader& reader() const { return reader_; }
  const std::vector<ReferenceProfile>& profiles() const { return profiles_; }

 private:
  OrmaxReferenceProfiles(OrmaxReader reader, std::vector<ReferenceProfile> profiles)
      : reader_(std::move(reader)), profiles_(std::move(profiles)) {}

  OrmaxReader reader_;
  std::vector<ReferenceProfile> profiles_;
};

// The stored profiles: none when the file is missing, and none when it cannot
// be read or any row is rejected (one bad row discards the whole file). The
// built-in profile is never part of it. Never throws.
std::vector<ReferenceProfile> loadReferenceProfilesFile(const std::string& path);

}  // namespace lumenar
