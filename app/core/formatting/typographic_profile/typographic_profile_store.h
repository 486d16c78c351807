#pragma once

// The typographic profiles file, conf/db.typographicprofile.ormax: a "data"
// list named "typographicprofile" with one row per profile, in list order.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/profile_list_file.h"
#include "core/formatting/typographic_profile/typographic_profile.h"

namespace lumenar {

inline constexpr char kTypographicProfileListName[] = "typographicprofile";

struct TypographicProfileCodec : ProfileRowCodec<TypographicProfile, kTypographicProfileListName,
                                                 &TypographicProfile::fromMap, &TypographicProfile::toMap> {
  static std::vector<TypographicProfile> seeds() { return seedTypographicProfiles(); }
  // The list as stored, an empty one included.
  static std::vector<TypographicProfile> asLoaded(std::vector<TypographicProfile> stored) { return stored; }
};

using OrmaxTypographicProfiles = OrmaxProfileList<TypographicProfileCodec>;

// saveProfileListFile for the typographic profiles.
void saveTypographicProfilesFile(const std::string& path, const std::vector<TypographicProfile>& profiles);

// The list of a first load (see loadProfileListFile): the file's profiles as
// stored; the seed profiles, written there, for a missing file; for a file
// that cannot be read, the seeds too, after the file was moved aside and
// reported in `issue`. Throws when the seeds cannot be written.
std::vector<TypographicProfile> loadTypographicProfilesFile(const std::string& path,
                                                            std::chrono::system_clock::time_point now,
                                                            std::optional<ProfileFileIssue>& issue);

}  // namespace lumenar
