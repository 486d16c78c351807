#pragma once

// The reference profiles file, conf/db.referenceprofile.ormax: a "data" list
// named "referenceprofile". The program only reads it.

#include <string>
#include <vector>

#include "core/formatting/profile_list_file.h"
#include "core/formatting/reference_profile/reference_profile.h"

namespace lumenar {

inline constexpr char kReferenceProfileListName[] = "referenceprofile";

// A row is rejected with ArgumentError (an empty separator) or
// OrmaxValueTypeError (a missing or mistyped value).
using ReferenceProfileCodec = ProfileRowCodec<ReferenceProfile, kReferenceProfileListName,
                                              &ReferenceProfile::fromJson, &ReferenceProfile::toJson>;
using OrmaxReferenceProfiles = OrmaxProfileList<ReferenceProfileCodec>;

// The stored profiles: none when the file is missing, and none when it cannot
// be read or any row is rejected (one bad row discards the whole file). The
// built-in profile is never part of it. Never throws, never writes.
std::vector<ReferenceProfile> loadReferenceProfilesFile(const std::string& path);

}  // namespace lumenar
