#pragma once

// The typographic profiles of the data folder, owned by one notifier: loaded
// from conf/db.typographicprofile.ormax on first use (seeded with the three
// seed profiles when the file is missing), and written whole on every
// accepted change.

#include <optional>
#include <string>
#include <vector>

#include "core/formatting/profile_file.h"
#include "core/formatting/profile_id.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"

namespace lumenar {

class TypographicProfilesNotifier : public AsyncNotifier<std::vector<TypographicProfile>> {
 public:
  // The first load, on a later turn of the loop. A file that cannot be read
  // does not fail it: the file is kept aside (see loadIssue()) and the list
  // is the seeds, written in its place. Fails only when a write fails.
  Task<std::vector<TypographicProfile>> build() override;

  // Writes the list to `path` (the typographic profiles file of the live data
  // root when none is given), then makes a copy of it the value. Throws the
  // file system's error before anything is published.
  void persistProfiles(const std::vector<TypographicProfile>& profiles,
                       std::optional<std::string> path = std::nullopt);

  // Replaces the profile with the same id in place, or appends it; a profile
  // that is the default for its language takes the flag from every other
  // profile of exactly the same language tag. Returns
  // validateTypographicProfile's message, unchanged, when it refuses.
  Task<std::optional<std::string>> upsert(TypographicProfile profile);

  // Stores a copy with a new id, the name followed directly by nameSuffix and
  // no default flag. "Profile not found", or any refusal of upsert.
  Task<std::optional<std::string>> duplicate(std::string id, std::string nameSuffix);

  // Removes every profile with that id; nothing is refused, the last and the
  // default profiles included. (delete is a keyword.)
  Task<void> deleteProfile(std::string id);

  // The file that the first load found unreadable and where it was kept
  // aside; none after a clean load. Known once the cell holds its first value.
  const std::optional<ProfileFileIssue>& loadIssue() const { return loadIssue_; }

 private:
  std::optional<std::string> upsertNow(std::vector<TypographicProfile> list, TypographicProfile profile);

  std::optional<ProfileFileIssue> loadIssue_;
};

inline constexpr auto typographicProfilesProvider =
    makeNotifierProvider<TypographicProfilesNotifier>("typographicProfilesProvider");

// 32 lower-case hexadecimal digits from 16 secure random bytes.
std::string generateTypographicProfileId(RandomBytesSource& source = systemRandomSource());

// LumenarDataPath::typographicProfilesFile of the live data root.
std::string typographicProfilesOrmaxPath(Container& container);

}  // namespace lumenar
