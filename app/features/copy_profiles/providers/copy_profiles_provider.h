#pragma once

// The copy profiles of the data folder, owned by one notifier: loaded from
// conf/db.copyprofile.ormax on first use (seeded with the built-in profile
// when the file is missing), and written whole on every accepted change.
//
// Changes return none on success or an English refusal message; a refusal
// changes nothing. A failed write is thrown, and the list stays as it was.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/profile_file.h"
#include "core/formatting/profile_id.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"

namespace lumenar {

class CopyProfilesNotifier : public AsyncNotifier<std::vector<CopyProfile>> {
 public:
  // The first load, on a later turn of the loop. A file that cannot be read
  // does not fail it: the file is kept aside (see loadIssue()) and the list
  // is the built-in profile alone. Fails only when that list cannot be
  // written.
  Task<std::vector<CopyProfile>> build() override;

  // Writes the list to `path` (the copy profiles file of the live data root
  // when none is given), then makes a copy of it the value. Throws the file
  // system's error before anything is published.
  void persistProfiles(const std::vector<CopyProfile>& profiles, std::optional<std::string> path = std::nullopt);

  // Replaces the profile with the same id in place, or appends it; a default
  // profile takes the flag from every other one. Returns validateCopyProfile's
  // message against the other profiles, unchanged, when it refuses.
  Task<std::optional<std::string>> upsert(CopyProfile profile);

  // Stores a copy of the profile with a new id, the name followed directly by
  // nameSuffix, no default flag and no chords. "Profile not found", or any
  // refusal of upsert ("Profile name must be unique" when the name is taken).
  Task<std::optional<std::string>> duplicate(std::string id, std::string nameSuffix);

  // Removes every profile with that id. "Profile not found", "Cannot delete
  // the default copy profile" (while others remain), "Cannot delete the last
  // copy profile". (delete is a keyword.)
  Task<std::optional<std::string>> deleteProfile(std::string id);

  // The file that the first load found unreadable and where it was kept
  // aside; none after a clean load. Known once the cell holds its first value.
  const std::optional<ProfileFileIssue>& loadIssue() const { return loadIssue_; }

 private:
  std::optional<std::string> upsertNow(std::vector<CopyProfile> list, CopyProfile profile);

  std::optional<ProfileFileIssue> loadIssue_;
};

inline constexpr auto copyProfilesProvider = makeNotifierProvider<CopyProfilesNotifier>("copyProfilesProvider");

// 32 lower-case hexadecimal digits from 16 secure random bytes.
std::string generateCopyProfileId(RandomBytesSource& source = systemRandomSource());

// LumenarDataPath::copyProfilesFile of the live data root.
std::string copyProfilesOrmaxPath(Container& container);

// The profile of the plain copy command: the first profile flagged default,
// else the first profile; the built-in profile while the list loads, after a
// failed load and for an empty list.
CopyProfile computeResolvedDefaultCopyProfile(Ref& ref);
inline constexpr auto resolvedDefaultCopyProfileProvider =
    makeProvider<CopyProfile>("resolvedDefaultCopyProfileProvider", &computeResolvedDefaultCopyProfile);

// The pair whose reference profile a copy uses; compared by value.
struct CopyReferenceProfileKey {
  CopyProfile copyProfile;
  TypographicProfile typographicProfile;

  bool operator==(const CopyReferenceProfileKey&) const = default;
};

}  // namespace lumenar

template <>
struct std::hash<lumenar::CopyReferenceProfileKey> {
  std::size_t operator()(const lumenar::CopyReferenceProfileKey& key) const noexcept {
    return key.copyProfile.hashValue() * 31 + key.typographicProfile.hashValue();
  }
};

namespace lumenar {

// The reference profile of a copy: resolveReferenceProfileForCopy over the
// stored reference profiles (none while they load or after they failed).
ReferenceProfile computeCopyReferenceProfile(Ref& ref, const CopyReferenceProfileKey& key);
inline constexpr auto copyReferenceProfileProvider = makeFamily<ReferenceProfile, CopyReferenceProfileKey>(
    "copyReferenceProfileProvider", &computeCopyReferenceProfile);

}  // namespace lumenar
