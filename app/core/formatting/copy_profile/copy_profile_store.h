#pragma once

// The copy profiles file, conf/db.copyprofile.ormax: a "data" list named
// "copyprofile" with one row per profile, in list order.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/profile_list_file.h"

namespace lumenar {

inline constexpr char kCopyProfileListName[] = "copyprofile";

// The built-in profile alone: the list of a first start and of a file that
// cannot be read.
std::vector<CopyProfile> copyProfilesFallback();

struct CopyProfileCodec
    : ProfileRowCodec<CopyProfile, kCopyProfileListName, &CopyProfile::fromMap, &CopyProfile::toMap> {
  static std::vector<CopyProfile> seeds() { return copyProfilesFallback(); }
  // A readable file gives its profiles with exactly one default.
  static std::vector<CopyProfile> asLoaded(std::vector<CopyProfile> stored) {
    return applyCopyProfileDefaults(std::move(stored));
  }
};

// The document keeps both default flags of a hand-edited file as stored: only
// a load enforces one default.
using OrmaxCopyProfiles = OrmaxProfileList<CopyProfileCodec>;

// saveProfileListFile for the copy profiles.
void saveCopyProfilesFile(const std::string& path, const std::vector<CopyProfile>& profiles);

// The list of a first load (see loadProfileListFile): a missing file is seeded
// with the fallback list; a readable file gives its profiles with exactly one
// default; a file that cannot be read is moved aside, reported in `issue`, and
// replaced by the fallback list. Throws when the fallback list cannot be
// written.
std::vector<CopyProfile> loadCopyProfilesFile(const std::string& path, std::chrono::system_clock::time_point now,
                                              std::optional<ProfileFileIssue>& issue);

}  // namespace lumenar
