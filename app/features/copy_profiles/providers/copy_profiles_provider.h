#pragma once

// The copy profiles of the data folder, owned by one notifier: loaded from
// conf/db.copyprofile.ormax on first use (seeded with the built-in profile
// when the file is missing), and written whole on every accepted change (see
// ProfileListNotifier).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/copy_profile/copy_profile_store.h"
#include "core/formatting/profile_id.h"
#include "core/formatting/profile_list_notifier.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"

namespace lumenar {

// A file that cannot be read does not fail the first load: the list is the
// built-in profile alone. upsert refuses with validateCopyProfile's message
// against the other profiles; a default profile takes the flag from every
// other one. duplicate stores the copy with no default flag and no chords.
class CopyProfilesNotifier : public ProfileListNotifier<CopyProfileCodec> {
 public:
  // Removes every profile with that id. "Profile not found", "Cannot delete
  // the default copy profile" (while others remain), "Cannot delete the last
  // copy profile". (delete is a keyword.)
  Task<std::optional<std::string>> deleteProfile(std::string id);

 private:
  std::string profilesFile() override;
  std::optional<std::string> refusal(const CopyProfile& profile, const List& others) const override;
  void yieldDefault(List& list, std::size_t at) const override;
  CopyProfile duplicateOf(const CopyProfile& source, std::string id, std::string name) const override;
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
