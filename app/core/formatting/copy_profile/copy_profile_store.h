#pragma once

// The copy profiles file, conf/db.copyprofile.ormax: a "data" list named
// "copyprofile" with one row per profile, in list order.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/profile_file.h"
#include "core/ormax/ormax_data.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

inline constexpr const char* kCopyProfileListName = "copyprofile";

class OrmaxCopyProfiles : public Ormax {
 public:
  // Reads the file and continues as fromReader: the file's own errors
  // (std::filesystem::filesystem_error, FormatException), the envelope's
  // OrmaxTypeException or OrmaxParseException.
  static OrmaxCopyProfiles fromFile(const std::filesystem::path& path);
  // Every row through CopyProfile::fromMap, in order. The list is taken as
  // stored: no default is enforced here.
  static OrmaxCopyProfiles fromReader(OrmaxReader reader);
  // A new document holding the rows of the profiles.
  static OrmaxCopyProfiles fromProfiles(std::vector<CopyProfile> profiles);

  const std::vector<CopyProfile>& profiles() const { return profiles_; }

  // Rewrites the data header and the rows from profiles(); empties the body.
  void updateContent() override;

 private:
  OrmaxCopyProfiles(OrmaxReader reader, std::vector<CopyProfile> profiles)
      : Ormax(std::move(reader)), profiles_(std::move(profiles)) {}

  std::vector<CopyProfile> profiles_;
};

// Writes the whole list to the file, creating its folder with any missing
// parents, through a temporary file and a rename. Throws the file system's
// error.
void saveCopyProfilesFile(const std::string& path, const std::vector<CopyProfile>& profiles);

// The built-in profile alone: the list of a first start and of a file that
// cannot be read.
std::vector<CopyProfile> copyProfilesFallback();

// The list of a first load. A missing file is seeded with the fallback list; a
// readable file gives its profiles with exactly one default; a file that
// cannot be read is moved aside (see loadOrSeedProfileFile), reported in
// `issue`, and replaced by the fallback list. Throws when the fallback list
// cannot be written.
std::vector<CopyProfile> loadCopyProfilesFile(const std::string& path, std::chrono::system_clock::time_point now,
                                              std::optional<ProfileFileIssue>& issue);

}  // namespace lumenar
