#pragma once

// The typographic profiles file, conf/db.typographicprofile.ormax: a "data"
// list named "typographicprofile" with one row per profile, in list order.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/profile_file.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/ormax/ormax_data.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

inline constexpr const char* kTypographicProfileListName = "typographicprofile";

class OrmaxTypographicProfiles : public Ormax {
 public:
  // Reads the file and continues as fromReader.
  static OrmaxTypographicProfiles fromFile(const std::filesystem::path& path);
  // Every row through TypographicProfile::fromMap, in order. An invalid
  // argument raised by row i becomes OrmaxParseException
  // "typographicprofile row <i>: <error text>"; other errors pass unchanged.
  static OrmaxTypographicProfiles fromReader(OrmaxReader reader);
  static OrmaxTypographicProfiles fromProfiles(std::vector<TypographicProfile> profiles);

  const std::vector<TypographicProfile>& profiles() const { return profiles_; }

  void updateContent() override;

 private:
  OrmaxTypographicProfiles(OrmaxReader reader, std::vector<TypographicProfile> profiles)
      : Ormax(std::move(reader)), profiles_(std::move(profiles)) {}

  std::vector<TypographicProfile> profiles_;
};

// Writes the whole list to the file, creating its folder with any missing
// parents, through a temporary file and a rename. An empty list is written
// with an empty row list, so that it reads back as no profiles.
void saveTypographicProfilesFile(const std::string& path, const std::vector<TypographicProfile>& profiles);

// The list of a first load: the file's profiles as stored; the seed profiles,
// written there, for a missing file; for a file that cannot be read, the
// seeds too, after the file was moved aside and reported in `issue` (see
// loadOrSeedProfileFile). Throws when the seeds cannot be written.
std::vector<TypographicProfile> loadTypographicProfilesFile(const std::string& path,
                                                            std::chrono::system_clock::time_point now,
                                                            std::optional<ProfileFileIssue>& issue);

}  // namespace lumenar
